# Debian's i386 (32-bit x86), built with i686-linux-gnu-g++ and run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(saladorium_triplet i686-linux-gnu)
set(saladorium_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
