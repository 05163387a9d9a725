# The version of this build, SALADORIUM_VERSION. The project's version is written once, in
# project() at the top. A tree is that version's release only when its CHANGELOG.md says so:
# no [Unreleased] section, and the newest heading dates this version ("## [1.0.0] -
# 2026-12-15"); a release is made by the commit that dates it, and the next commit opens
# [Unreleased] again. So a build tells a release from the branch alone, without a tag. Any
# other tree names its commit, "<version>+git.<12 hex digits>": a git work tree from git, a
# `git archive` from cmake/archive-commit, which the archive stamps (export-subst). A tree
# that can tell neither is "<version>+unknown", never a bare release number. The version is
# also written to version.txt in the build folder, where tools/release reads it.

# Whether CHANGELOG.md makes this tree the release of PROJECT_VERSION.
function(saladorium_is_release result)
  file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" headings REGEX "^## \\[")
  set(${result} FALSE PARENT_SCOPE)
  if(NOT headings)
    return()
  endif()
  list(GET headings 0 newest)
  string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
  if(newest MATCHES "^## \\[${version_pattern}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The commit that this tree is (12 hex digits), or nothing if it cannot tell.
function(saladorium_commit result)
  set(commit "")
  if(SALADORIUM_SOURCE_IS_REPOSITORY_TOP)
    execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  elseif(EXISTS "${PROJECT_SOURCE_DIR}/cmake/archive-commit")
    file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/archive-commit" stamped LIMIT_COUNT 1)
    if(stamped MATCHES "^[0-9a-f]+$")
      string(SUBSTRING "${stamped}" 0 12 commit)
    endif()
  endif()
  set(${result} "${commit}" PARENT_SCOPE)
endfunction()

saladorium_is_release(SALADORIUM_IS_RELEASE)
if(SALADORIUM_IS_RELEASE)
  set(SALADORIUM_VERSION "${PROJECT_VERSION}")
else()
  saladorium_commit(saladorium_commit_name)
  if(saladorium_commit_name MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")
    set(SALADORIUM_VERSION "${PROJECT_VERSION}+git.${saladorium_commit_name}")
  else()
    set(SALADORIUM_VERSION "${PROJECT_VERSION}+unknown")
  endif()
endif()
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/version.txt" CONTENT "${SALADORIUM_VERSION}\n")
message(STATUS "saladorium ${SALADORIUM_VERSION}")
