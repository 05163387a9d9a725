# Reproducible builds: no build folder in the binary, and one date for everything dated (the
# manual page and the package's archives; the changelog carries each release's own date). The
# date is SOURCE_DATE_EPOCH when it is set; else the last commit's time, but only from the
# project's own repository (a source folder at the top of its work tree, not one inside a
# packager's repository); else the time that an unpacked release archive gives its top
# CMakeLists.txt.
target_compile_options(saladorium_own_flags INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                       -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# Whether the source folder is the top of its own git work tree. There, the build is made
# again when a commit moves HEAD, so that the date and the version follow the commit.
set(SALADORIUM_SOURCE_IS_REPOSITORY_TOP FALSE)
execute_process(COMMAND git rev-parse --show-toplevel
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE saladorium_git_top
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
if(git_status EQUAL 0)
  file(REAL_PATH "${saladorium_git_top}" saladorium_git_top)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" saladorium_source_top)
  if(saladorium_git_top STREQUAL saladorium_source_top)
    set(SALADORIUM_SOURCE_IS_REPOSITORY_TOP TRUE)
    execute_process(COMMAND git rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE saladorium_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    foreach(ref IN ITEMS HEAD packed-refs)
      if(EXISTS "${saladorium_git_dir}/${ref}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${saladorium_git_dir}/${ref}")
      endif()
    endforeach()
    execute_process(COMMAND git symbolic-ref -q HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE saladorium_branch OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    if(saladorium_branch AND EXISTS "${saladorium_git_dir}/${saladorium_branch}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                   "${saladorium_git_dir}/${saladorium_branch}")
    endif()
  endif()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SALADORIUM_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(SALADORIUM_SOURCE_IS_REPOSITORY_TOP)
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE SALADORIUM_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
else()
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt SALADORIUM_SOURCE_DATE_EPOCH "%s" UTC)
endif()

# string(TIMESTAMP) reads the date from the environment of this configure run.
set(ENV{SOURCE_DATE_EPOCH} "${SALADORIUM_SOURCE_DATE_EPOCH}")
string(TIMESTAMP SALADORIUM_DATE "%Y-%m-%d" UTC)
