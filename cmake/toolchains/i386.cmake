# SPDX-License-Identifier: MIT
# Debian i386: 32-bit x86, with Debian's cross compiler and qemu-user; see
# debian-cross.cmake.
set(QUILLIMORE_DEBIAN_ARCH i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUILLIMORE_CROSS_TRIPLE i686-linux-gnu)
set(QUILLIMORE_CROSS_MULTIARCH i386-linux-gnu)
set(QUILLIMORE_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
