# Debian's arm64 (64-bit ARM), built with aarch64-linux-gnu-g++ and run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(saladorium_triplet aarch64-linux-gnu)
set(saladorium_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
