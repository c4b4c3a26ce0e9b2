# SPDX-License-Identifier: MIT
# Debian riscv64: 64-bit RISC-V, little-endian, with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH riscv64)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(QUILLIMORE_CROSS_TRIPLE riscv64-linux-gnu)
set(QUILLIMORE_CROSS_MULTIARCH riscv64-linux-gnu)
set(QUILLIMORE_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
