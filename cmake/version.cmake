# The version of this build, SALADORIUM_VERSION: the project's version (written once, in
# project() at the top) for a release, that is a source folder at the tag v<version> or a
# release archive that says it is one; any other build says which commit it is,
# "<version>+git.<short hash>", so that two builds are told apart and the same commit always
# gives the same text. A source archive that tools/release made between releases carries its
# version in the file .release-version. tools/release runs this file as a script
# (cmake -DPROJECT_VERSION=... -DPROJECT_SOURCE_DIR=... -DSALADORIUM_SOURCE_IS_REPOSITORY_TOP=TRUE
# -P cmake/version.cmake) to name its archive as the build will.
set(SALADORIUM_VERSION "${PROJECT_VERSION}")
if(EXISTS "${PROJECT_SOURCE_DIR}/.release-version")
  file(STRINGS "${PROJECT_SOURCE_DIR}/.release-version" SALADORIUM_VERSION LIMIT_COUNT 1)
elseif(SALADORIUM_SOURCE_IS_REPOSITORY_TOP)
  execute_process(COMMAND git describe --exact-match --tags --match "v${PROJECT_VERSION}" HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE saladorium_not_tagged OUTPUT_QUIET ERROR_QUIET)
  if(saladorium_not_tagged)
    execute_process(COMMAND git rev-parse --short=12 HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE saladorium_commit OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(SALADORIUM_VERSION "${PROJECT_VERSION}+git.${saladorium_commit}")
  endif()
endif()
message(STATUS "saladorium ${SALADORIUM_VERSION}")
