# Copies a script or a style sheet of the web page into the site without its comments, which
# the page's visitors would otherwise download on every load: for a script, each line that
# holds only a comment; for a style sheet, each comment. Nothing else changes, so the site's
# files read as the sources do, less the comments.
# Usage: cmake -DINPUT=FILE -DOUTPUT=FILE -P web-strip.cmake
file(READ "${INPUT}" text)
if(INPUT MATCHES "\\.js$")
  string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
elseif(INPUT MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" text "${text}")
else()
  message(FATAL_ERROR "web-strip.cmake: ${INPUT} is no script or style sheet")
endif()
file(WRITE "${OUTPUT}" "${text}")
