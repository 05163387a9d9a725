# The Built-Using field of a statically linked package: the exact source versions of the
# packages that supplied the C library (libc.a) and the C++ library (libstdc++.a), asked of dpkg
# when the build is configured. Empty where dpkg does not know them (not a Debian system).

# Sets `out` to "SOURCE (= VERSION)" for the package that owns the compiler's `library`.
function(saladorium_source_of library out)
  set(${out} "" PARENT_SCOPE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT IS_ABSOLUTE "${path}")
    return()
  endif()
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    return()
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${owner}
                  OUTPUT_VARIABLE source ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0)
    set(${out} "${source}" PARENT_SCOPE)
  endif()
endfunction()

function(saladorium_built_using out)
  saladorium_source_of(libc.a c_library)
  saladorium_source_of(libstdc++.a cxx_library)
  set(field "")
  if(c_library AND cxx_library)
    set(field "${c_library}, ${cxx_library}")
  endif()
  set(${out} "${field}" PARENT_SCOPE)
endfunction()
