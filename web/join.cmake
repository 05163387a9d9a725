# Joins the page's scripts, already without their comments, into one script whose names all
# stay inside one function: the page then adds no name of its own to the window. The node tests
# load the sources, each on its own.
# Usage: cmake -DINPUTS="a.js;b.js" -DOUTPUT=FILE -P join.cmake
set(text "(() => {\n'use strict';\n")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" part)
  # The JSDoc blocks too, which web-strip.cmake leaves in a script.
  string(REGEX REPLACE "[ \t]*/\\*\\*([^*]|\\*+[^*/])*\\*+/\n?" "" part "${part}")
  string(APPEND text "${part}")
endforeach()
string(APPEND text "})();\n")
file(WRITE "${OUTPUT}" "${text}")
