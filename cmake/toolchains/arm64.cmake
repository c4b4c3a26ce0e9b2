# SPDX-License-Identifier: MIT
# Debian arm64: 64-bit ARM, little-endian, with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH arm64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QUILLIMORE_CROSS_TRIPLE aarch64-linux-gnu)
set(QUILLIMORE_CROSS_MULTIARCH aarch64-linux-gnu)
set(QUILLIMORE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
