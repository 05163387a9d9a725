# Debian's ppc64el (64-bit little-endian POWER), built with powerpc64le-linux-gnu-g++ and run
# under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(saladorium_triplet powerpc64le-linux-gnu)
set(saladorium_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
