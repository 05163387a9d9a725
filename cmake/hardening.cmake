# The protections of a careful distribution's default build flags, each where the target's
# compiler and linker accept it: position independent code, a stack protector, fortified
# library calls in optimised builds, the target's own control-flow protection (CET on x86,
# pointer authentication and branch targets on arm64), full RELRO with immediate binding, and a
# stack that cannot be executed. Each is tried at configure time, so a target that lacks one
# still builds with the rest.
option(SALADORIUM_HARDEN "Build with the protections that the target accepts" ON)
if(NOT SALADORIUM_HARDEN OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# The control-flow protection that dpkg-buildflags gives each architecture.
set(saladorium_control_flow_flag "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64|i[3-6]86)$")
  set(saladorium_control_flow_flag -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(saladorium_control_flow_flag -mbranch-protection=standard)
endif()

# Compile flags go to the link too: code may be generated there (link-time optimisation).
foreach(flag IN ITEMS -fstack-protector-strong ${saladorium_control_flow_flag})
  string(MAKE_C_IDENTIFIER "SALADORIUM_ACCEPTS${flag}" accepted)
  check_cxx_compiler_flag(${flag} ${accepted})
  if(${accepted})
    add_compile_options(${flag})
    add_link_options(${flag})
  endif()
endforeach()

foreach(flag IN ITEMS -z,relro -z,now -z,noexecstack)
  string(MAKE_C_IDENTIFIER "SALADORIUM_LINKER_ACCEPTS${flag}" accepted)
  check_linker_flag(CXX "LINKER:${flag}" ${accepted})
  if(${accepted})
    add_link_options("LINKER:${flag}")
  endif()
endforeach()

# Fortification needs optimisation. The compiler itself or a distribution's flags may define it
# already, possibly at another level: theirs is kept, so that nothing is redefined. The check's
# outcome is a plain yes or no: "defined already" is no failure.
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
if(SALADORIUM_FORTIFY_UNSET)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  message(STATUS "Fortified library calls: _FORTIFY_SOURCE=2 in optimised builds")
else()
  message(STATUS "Fortified library calls: as the compiler or CXXFLAGS define them")
endif()
