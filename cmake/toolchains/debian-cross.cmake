# SPDX-License-Identifier: MIT
# What the Debian cross toolchain files share: Debian's cross compiler for
# QUILLIMORE_CROSS_TRIPLE, a sysroot unpacked from Debian's own packages for
# that architecture (scripts/cross makes it), and qemu-user to run what is
# built. The including file sets QUILLIMORE_DEBIAN_ARCH (Debian's name for
# the architecture, for the package), CMAKE_SYSTEM_PROCESSOR,
# QUILLIMORE_CROSS_TRIPLE (the compiler's prefix), QUILLIMORE_CROSS_MULTIARCH
# (the sysroot's library folder) and QUILLIMORE_CROSS_QEMU.
#   cmake -S . -B build-cross/arm64 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm64.cmake -DQUILLIMORE_SYSROOT=<sysroot>
set(CMAKE_SYSTEM_NAME Linux)

# Handed on to the test projects that CMake builds while configuring: as a
# variable to the one-file ones, through the environment to whole projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLIMORE_SYSROOT)
if(NOT QUILLIMORE_SYSROOT AND DEFINED ENV{QUILLIMORE_SYSROOT})
  set(QUILLIMORE_SYSROOT "$ENV{QUILLIMORE_SYSROOT}")
endif()
if(NOT QUILLIMORE_SYSROOT OR NOT IS_DIRECTORY "${QUILLIMORE_SYSROOT}/usr/lib/${QUILLIMORE_CROSS_MULTIARCH}")
  message(FATAL_ERROR "QUILLIMORE_SYSROOT must name a ${QUILLIMORE_CROSS_MULTIARCH} sysroot "
    "(scripts/cross makes one)")
endif()
set(QUILLIMORE_SYSROOT "${QUILLIMORE_SYSROOT}" CACHE PATH "The target's root file system")
set(ENV{QUILLIMORE_SYSROOT} "${QUILLIMORE_SYSROOT}")
set(CMAKE_SYSROOT "${QUILLIMORE_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE ${QUILLIMORE_CROSS_MULTIARCH})

# The release's own cross compiler, whatever its version (GCC 12 on Debian 12,
# 14 on Debian 13): Debian's gcc-TRIPLE and g++-TRIPLE packages point the
# unversioned names at it.
find_program(QUILLIMORE_CROSS_CC ${QUILLIMORE_CROSS_TRIPLE}-gcc)
find_program(QUILLIMORE_CROSS_CXX ${QUILLIMORE_CROSS_TRIPLE}-g++)
if(NOT QUILLIMORE_CROSS_CC OR NOT QUILLIMORE_CROSS_CXX)
  message(FATAL_ERROR "${QUILLIMORE_CROSS_TRIPLE}-gcc or ${QUILLIMORE_CROSS_TRIPLE}-g++ was not found: "
    "install Debian's g++-${QUILLIMORE_CROSS_TRIPLE} (scripts/cross does)")
endif()
set(CMAKE_C_COMPILER "${QUILLIMORE_CROSS_CC}")
set(CMAKE_CXX_COMPILER "${QUILLIMORE_CROSS_CXX}")
set(CMAKE_STRIP ${QUILLIMORE_CROSS_TRIPLE}-strip CACHE FILEPATH "Strip")

# Libraries, headers, CMake packages and pkg-config files come only from the
# sysroot, never from the host (whose SDL2 is an x86-64 one); programs are
# the host's.
set(CMAKE_FIND_ROOT_PATH "${QUILLIMORE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_USE_PACKAGE_REGISTRY OFF)
set(CMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY OFF)
set(ENV{PKG_CONFIG_LIBDIR}
  "${QUILLIMORE_SYSROOT}/usr/lib/${QUILLIMORE_CROSS_MULTIARCH}/pkgconfig:${QUILLIMORE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${QUILLIMORE_SYSROOT}")

# What is built runs under qemu-user, started explicitly (never through the
# kernel's binfmt handlers), with the sysroot as its root for the dynamic
# loader and the libraries.
find_program(QUILLIMORE_QEMU ${QUILLIMORE_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUILLIMORE_QEMU};-L;${QUILLIMORE_SYSROOT}")
