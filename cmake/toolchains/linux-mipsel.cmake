# Debian's mipsel (32-bit MIPS, little-endian), built with mipsel-linux-gnu-g++ and run under
# qemu-mipsel.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(saladorium_triplet mipsel-linux-gnu)
set(saladorium_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
