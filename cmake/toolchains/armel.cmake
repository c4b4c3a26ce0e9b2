# SPDX-License-Identifier: MIT
# Debian armel: 32-bit ARM with software floating point (ARMv5), with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH armel)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(QUILLIMORE_CROSS_TRIPLE arm-linux-gnueabi)
set(QUILLIMORE_CROSS_MULTIARCH arm-linux-gnueabi)
set(QUILLIMORE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
