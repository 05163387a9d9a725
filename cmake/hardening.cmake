# The protections of a careful distribution's default build flags, for every target: position
# independent code, a stack protector, fortified library calls in optimised builds, control-flow
# protection, full RELRO with immediate binding, and a stack that cannot be executed.
option(SALADORIUM_HARDEN "Build with stack protector, fortify, PIE, RELRO and CET" ON)
# How a static program is linked: position independent once hardened.
set(SALADORIUM_STATIC_LINK -static)
if(NOT SALADORIUM_HARDEN OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
set(SALADORIUM_STATIC_LINK -static-pie)

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(saladorium_hardening_flags -fstack-protector-strong -fcf-protection)
add_compile_options(${saladorium_hardening_flags})
# Code generation may happen at link time (LTO), so the link sees the same protections.
add_link_options(${saladorium_hardening_flags} LINKER:-z,relro,-z,now,-z,noexecstack)

# Fortification needs optimisation. The compiler itself or a distribution's flags may define it
# already, possibly at another level: theirs is kept, so that nothing is redefined.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-O2 ${CMAKE_CXX_FLAGS}")
check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error fortified already
#endif
int main() { return 0; }" SALADORIUM_FORTIFY_UNSET)
unset(CMAKE_REQUIRED_FLAGS)
if(SALADORIUM_FORTIFY_UNSET)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
