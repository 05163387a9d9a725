# Debian's armhf (32-bit ARM with hardware floating point; char is unsigned), built with
# arm-linux-gnueabihf-g++ and run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(saladorium_triplet arm-linux-gnueabihf)
set(saladorium_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
