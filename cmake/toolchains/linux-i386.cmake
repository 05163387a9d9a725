# Debian's i386 (32-bit x86), built with i686-linux-gnu-g++. Where this machine's kernel runs
# i386 programs (an x86_64 kernel with IA32 emulation, as CI's has), what the build made runs
# natively, so that the kernel really installs and applies the i386 filter; elsewhere it runs
# under qemu-i386. Whether it can is asked of the kernel once: a static i386 program is built
# and run.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(saladorium_triplet i686-linux-gnu)
if(NOT DEFINED SALADORIUM_I386_NATIVE)
  set(saladorium_probe ${CMAKE_BINARY_DIR}/i386-probe)
  file(WRITE ${saladorium_probe}.c "int main(void) { return 0; }\n")
  execute_process(COMMAND ${saladorium_triplet}-gcc -static ${saladorium_probe}.c
                          -o ${saladorium_probe}
                  RESULT_VARIABLE saladorium_probe_built OUTPUT_QUIET ERROR_QUIET)
  set(saladorium_native OFF)
  if(saladorium_probe_built EQUAL 0)
    execute_process(COMMAND ${saladorium_probe} RESULT_VARIABLE saladorium_probe_ran
                    OUTPUT_QUIET ERROR_QUIET)
    if(saladorium_probe_ran EQUAL 0)
      set(saladorium_native ON)
    endif()
  endif()
  set(SALADORIUM_I386_NATIVE ${saladorium_native} CACHE BOOL
      "Run the i386 build's programs natively rather than under qemu-i386")
endif()
if(SALADORIUM_I386_NATIVE)
  set(saladorium_qemu "")
else()
  set(saladorium_qemu qemu-i386)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
