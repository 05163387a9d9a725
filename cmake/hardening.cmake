# The protections of a careful distribution's default build flags, each where the target's
# compiler and linker accept it: position independent code, a stack protector, fortified
# library calls in optimised builds, the target's own control-flow protection (CET on x86,
# pointer authentication and branch targets on arm64), full RELRO with immediate binding, and a
# stack that cannot be executed. Each is tried at configure time, so a target that lacks one
# still builds with the rest. Each is added only where the builder's own flags (CXXFLAGS,
# LDFLAGS, CMAKE_POSITION_INDEPENDENT_CODE) say nothing about it: a packager's choice, to turn
# one off or to make it stronger, is theirs. They go on the project's own targets
# (saladorium_own_flags), not on code of others built here.
option(SALADORIUM_HARDEN "Build with the protections that the target accepts" ON)
if(NOT SALADORIUM_HARDEN OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# The builder's own compile and link flags, as one text to look for an option in.
set(saladorium_user_flags "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
if(CMAKE_BUILD_TYPE)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" saladorium_build_type)
  string(APPEND saladorium_user_flags " ${CMAKE_CXX_FLAGS_${saladorium_build_type}}")
endif()

# Whether the builder's flags name the option that `pattern` matches, either way.
function(saladorium_user_sets pattern result)
  if(saladorium_user_flags MATCHES "(^| )(${pattern})")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

saladorium_user_sets("-f(no-)?(pie|PIE|pic|PIC)( |$)|-(no-)?pie( |$)" saladorium_user_pie)
if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT saladorium_user_pie)
  check_pie_supported(LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
endif()

# The control-flow protection that dpkg-buildflags gives each architecture.
set(saladorium_control_flow_flag "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64|i[3-6]86)$")
  set(saladorium_control_flow_flag -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(saladorium_control_flow_flag -mbranch-protection=standard)
endif()

# Compile flags go to the link too: code may be generated there (link-time optimisation).
saladorium_user_sets("-f(no-)?stack-protector" saladorium_user_stack_protector)
saladorium_user_sets("-f(no-)?cf-protection|-mbranch-protection" saladorium_user_control_flow)
set(saladorium_compile_protections "")
if(NOT saladorium_user_stack_protector)
  list(APPEND saladorium_compile_protections -fstack-protector-strong)
endif()
if(NOT saladorium_user_control_flow)
  list(APPEND saladorium_compile_protections ${saladorium_control_flow_flag})
endif()
foreach(flag IN LISTS saladorium_compile_protections)
  string(MAKE_C_IDENTIFIER "SALADORIUM_ACCEPTS${flag}" accepted)
  check_cxx_compiler_flag(${flag} ${accepted})
  if(${accepted})
    target_compile_options(saladorium_own_flags INTERFACE ${flag})
    target_link_options(saladorium_own_flags INTERFACE ${flag})
  endif()
endforeach()

# Each linker protection with the words by which the builder's flags may name it already.
set(saladorium_linker_protections "")
foreach(flag_and_words IN ITEMS "relro:norelro|relro" "now:now|lazy"
                               "noexecstack:execstack|noexecstack")
  string(REPLACE ":" ";" flag_and_words "${flag_and_words}")
  list(GET flag_and_words 0 word)
  list(GET flag_and_words 1 words)
  saladorium_user_sets("-Wl,(.*,)?-z,(${words})( |,|$)|-z ?(${words})( |$)" named)
  if(NOT named)
    list(APPEND saladorium_linker_protections "-z,${word}")
  endif()
endforeach()
foreach(flag IN LISTS saladorium_linker_protections)
  string(MAKE_C_IDENTIFIER "SALADORIUM_LINKER_ACCEPTS${flag}" accepted)
  check_linker_flag(CXX "LINKER:${flag}" ${accepted})
  if(${accepted})
    target_link_options(saladorium_own_flags INTERFACE "LINKER:${flag}")
  endif()
endforeach()

# Fortification needs optimisation. The compiler itself or a distribution's flags may define it
# already, possibly at another level, or undefine it: theirs is kept, so that nothing is
# redefined. The check's outcome is a plain yes or no: "defined already" is no failure.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-O2 ${CMAKE_CXX_FLAGS}")
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error fortified already
#endif
int main() { return 0; }" SALADORIUM_FORTIFY_UNSET)
unset(CMAKE_REQUIRED_QUIET)
unset(CMAKE_REQUIRED_FLAGS)
saladorium_user_sets("-[DU] ?_FORTIFY_SOURCE" saladorium_user_fortify)
if(SALADORIUM_FORTIFY_UNSET AND NOT saladorium_user_fortify)
  target_compile_definitions(saladorium_own_flags INTERFACE
                             $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  message(STATUS "Fortified library calls: _FORTIFY_SOURCE=2 in optimised builds")
else()
  message(STATUS "Fortified library calls: as the compiler or CXXFLAGS define them")
endif()
