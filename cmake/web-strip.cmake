# Copies one of the page's scripts or its style sheet into the site minus what visitors would
# download for nothing: comments (in a script, only whole-line ones) and indentation. Nothing
# else changes, so the site's files read as the sources do, flush left. A template literal must
# close on the line it opens, or its text would lose its indentation too: the copy fails if not.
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
