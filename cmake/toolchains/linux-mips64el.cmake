# Debian's mips64el (64-bit MIPS, little-endian, the N64 ABI), built with
# mips64el-linux-gnuabi64-g++ and run under qemu-mips64el.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(saladorium_triplet mips64el-linux-gnuabi64)
set(saladorium_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
