# Debian's s390x (64-bit IBM Z; big-endian), built with s390x-linux-gnu-g++ and run
# under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(saladorium_triplet s390x-linux-gnu)
set(saladorium_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
