# Reproducible builds: no build folder in the binary, and one date for everything dated (the
# manual page, the changelog, the package's archives). The date is SOURCE_DATE_EPOCH when it is
# set, else the last commit's time, else the time of this file (an unpacked source archive).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SALADORIUM_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE SALADORIUM_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
  if(NOT git_status EQUAL 0 OR SALADORIUM_SOURCE_DATE_EPOCH STREQUAL "")
    file(TIMESTAMP ${CMAKE_CURRENT_LIST_FILE} SALADORIUM_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()

# string(TIMESTAMP) reads the date from the environment of this configure run.
set(ENV{SOURCE_DATE_EPOCH} "${SALADORIUM_SOURCE_DATE_EPOCH}")
string(TIMESTAMP SALADORIUM_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP SALADORIUM_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
