# Joins the page's scripts, already stripped of their comments, into one script whose names all
# stay inside one function, so the page adds no name to the window. The node tests load the
# sources, each on its own.
# Usage: cmake -DINPUTS="a.js;b.js" -DOUTPUT=FILE -P join.cmake
set(text "(() => {\n'use strict';\n")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" part)
  # Drop the JSDoc blocks too, which web-strip.cmake keeps. A type cast, `/** @type {T} */ (x)`,
  # becomes `x` when x is a name or a path of names (`event.target`), else `(x)`. A block alone
  # on its lines goes with them; any other goes with the blanks before it, its line end kept.
  set(jsdoc "/\\*\\*([^*]|\\*+[^*/])*\\*+/")
  string(REGEX REPLACE "([^A-Za-z0-9_$])${jsdoc}[ \t]*\\(([A-Za-z_$][A-Za-z0-9_$.]*)\\)" "\\1\\3"
         part "${part}")
  string(REGEX REPLACE "${jsdoc}[ \t]*\\(" "(" part "${part}")
  string(REGEX REPLACE "(^|\n)[ \t]*${jsdoc}[ \t]*\n" "\\1" part "${part}")
  string(REGEX REPLACE "[ \t]*${jsdoc}" "" part "${part}")
  string(APPEND text "${part}")
endforeach()
string(APPEND text "})();\n")
file(WRITE "${OUTPUT}" "${text}")
