# Debian's riscv64 (64-bit RISC-V), built with riscv64-linux-gnu-g++ and run under
# qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(saladorium_triplet riscv64-linux-gnu)
set(saladorium_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
