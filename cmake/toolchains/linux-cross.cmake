# Cross-compiling for another Linux architecture with Debian's cross compilers
# (g++-TRIPLET), and running what the build made under Debian's qemu-user with the target's
# libraries from the cross sysroot, where this machine cannot run them itself. Included by the
# toolchain file of each architecture, which sets CMAKE_SYSTEM_PROCESSOR, saladorium_triplet
# and saladorium_qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${saladorium_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${saladorium_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${saladorium_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# An architecture that this machine runs natively names no emulator (saladorium_qemu empty).
if(saladorium_qemu)
  find_program(SALADORIUM_QEMU ${saladorium_qemu} NO_CMAKE_FIND_ROOT_PATH)
  if(SALADORIUM_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SALADORIUM_QEMU} -L /usr/${saladorium_triplet})
  endif()
endif()
