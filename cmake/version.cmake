# The version of this build, SALADORIUM_VERSION. The project's version is written once, in
# project() at the top. A tree is that version's release only when its CHANGELOG.md says so:
# no [Unreleased] section, and the newest heading dates this version ("## [1.0.0] -
# 2026-12-15"); a release is made by the commit that dates it, and the next commit opens
# [Unreleased] again. So a build tells a release from the branch alone, without a tag. Any
# other tree is a snapshot, "<version>+git<YYYYMMDD>.<HHMMSS>.<7 hex digits>": its commit's
# time (UTC), which grows with the history, then its commit (cmake/version-forms.cmake gives
# the RPM's and the Arch package's forms). A git work tree reads both from git, a `git
# archive` from cmake/archive-commit, which the archive stamps (export-subst). A tree that can
# tell neither is "<version>+unknown", never a bare release number, and the configure warns.
# The version is also written to version.txt in the build folder, where tools/release reads
# it.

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

# The commit that this tree is, "<commit time (s since 1970)> <commit's hash>", or nothing if
# it cannot tell.
function(saladorium_commit result)
  set(commit "")
  if(SALADORIUM_SOURCE_IS_REPOSITORY_TOP)
    execute_process(COMMAND git log -1 --format=%ct\ %H WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  elseif(EXISTS "${PROJECT_SOURCE_DIR}/cmake/archive-commit")
    file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/archive-commit" commit LIMIT_COUNT 1)
  endif()
  if(NOT commit MATCHES "^[0-9]+ [0-9a-f]+$")
    set(commit "")
  endif()
  set(${result} "${commit}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/version-forms.cmake)
saladorium_is_release(SALADORIUM_IS_RELEASE)
set(saladorium_time "")
set(saladorium_hash "")
if(NOT SALADORIUM_IS_RELEASE)
  saladorium_commit(saladorium_commit)
  if(saladorium_commit)
    string(REPLACE " " ";" saladorium_commit "${saladorium_commit}")
    list(GET saladorium_commit 0 saladorium_time)
    list(GET saladorium_commit 1 saladorium_hash)
  else()
    set(saladorium_time unknown)
    message(WARNING "saladorium: this tree names no commit (git is missing or finds no "
                    "repository here, and cmake/archive-commit is not stamped by git archive): "
                    "its version is ${PROJECT_VERSION}+unknown.")
  endif()
endif()
# SALADORIUM_VERSION, SALADORIUM_VERSION_RPM and SALADORIUM_VERSION_ARCH.
saladorium_version_forms(SALADORIUM_VERSION "${PROJECT_VERSION}" "${saladorium_time}"
                         "${saladorium_hash}")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/version.txt" CONTENT "${SALADORIUM_VERSION}\n")
message(STATUS "saladorium ${SALADORIUM_VERSION}")
