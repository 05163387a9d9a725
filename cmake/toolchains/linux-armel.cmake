# Debian's armel (32-bit ARMv5 with no hardware floating point; char is unsigned), built with
# arm-linux-gnueabi-g++ and run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(saladorium_triplet arm-linux-gnueabi)
set(saladorium_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
