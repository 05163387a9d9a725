# Copies one of the page's scripts or its style sheet into the site minus what visitors would
# download for nothing: comments (in a script, only whole-line ones) and indentation. Nothing
# else changes, so the site's files read as the sources do, flush left. A string that runs on to
# the next line would lose its indentation too, so the scripts keep each string on one line; the
# copy fails where a line's backticks do not pair up or a line ends in a backslash (a backtick
# inside quotes could still hide a template literal that runs on).
# Usage: cmake -DINPUT=FILE -DOUTPUT=FILE -P web-strip.cmake
file(READ "${INPUT}" text)
if(INPUT MATCHES "\\.js$")
  string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[^`\n]" "" ticks "${text}")
  string(REPLACE "``" "" ticks "${ticks}")
  if(ticks MATCHES "`" OR text MATCHES "\\\\\n")
    message(FATAL_ERROR "web-strip.cmake: ${INPUT}: a string runs past its line")
  endif()
elseif(INPUT MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" text "${text}")
else()
  message(FATAL_ERROR "web-strip.cmake: ${INPUT} is no script or style sheet")
endif()
string(REGEX REPLACE "(^|\n)[ \t]+" "\\1" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
