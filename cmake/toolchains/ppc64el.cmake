# SPDX-License-Identifier: MIT
# Debian ppc64el: 64-bit POWER, little-endian, with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH ppc64el)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(QUILLIMORE_CROSS_TRIPLE powerpc64le-linux-gnu)
set(QUILLIMORE_CROSS_MULTIARCH powerpc64le-linux-gnu)
set(QUILLIMORE_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
