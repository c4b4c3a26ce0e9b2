# SPDX-License-Identifier: MIT
# Debian s390x: 64-bit IBM Z, big-endian, with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(QUILLIMORE_CROSS_TRIPLE s390x-linux-gnu)
set(QUILLIMORE_CROSS_MULTIARCH s390x-linux-gnu)
set(QUILLIMORE_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
