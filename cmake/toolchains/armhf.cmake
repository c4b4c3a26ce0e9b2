# SPDX-License-Identifier: MIT
# Debian armhf: 32-bit ARM with hardware floating point (ARMv7), with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH armhf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(QUILLIMORE_CROSS_TRIPLE arm-linux-gnueabihf)
set(QUILLIMORE_CROSS_MULTIARCH arm-linux-gnueabihf)
set(QUILLIMORE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
