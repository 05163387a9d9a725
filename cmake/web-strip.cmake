# Copies a script or a style sheet of the web page into the site without what its visitors
# would otherwise download on every load for nothing: its comments (for a script, each line
# that holds only a comment) and each line's indentation. Nothing else changes, so the site's
# files read as the sources do, flush left. A script's template literal must close on the line
# that opens it, or its text would lose the indentation too: the copy fails if one does not.
# Usage: cmake -DINPUT=FILE -DOUTPUT=FILE -P web-strip.cmake
file(READ "${INPUT}" text)
if(INPUT MATCHES "\\.js$")
  string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[^`\n]" "" ticks "${text}")
  string(REPLACE "``" "" ticks "${ticks}")
  if(ticks MATCHES "`")
    message(FATAL_ERROR "web-strip.cmake: ${INPUT}: a template literal runs past its line")
  endif()
elseif(INPUT MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" text "${text}")
else()
  message(FATAL_ERROR "web-strip.cmake: ${INPUT} is no script or style sheet")
endif()
string(REGEX REPLACE "(^|\n)[ \t]+" "\\1" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
