# SPDX-License-Identifier: MIT
# Debian mips64el: 64-bit MIPS, little-endian, with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH mips64el)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(QUILLIMORE_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(QUILLIMORE_CROSS_MULTIARCH mips64el-linux-gnuabi64)
set(QUILLIMORE_CROSS_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
