# SPDX-License-Identifier: MIT
# Cross builds for 64-bit Windows with Debian's MinGW-w64 (x86_64-w64-mingw32,
# the win32 thread model, so no winpthread DLL):
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
#     -DCMAKE_PREFIX_PATH=<SDL2 for Windows>
# Libraries, headers and CMake packages are looked for only under the MinGW
# sysroot and the prefixes in CMAKE_PREFIX_PATH, never among the host's (whose
# SDL2 is a Linux one of the same version); pkg-config sees only those too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLIMORE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLIMORE_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${QUILLIMORE_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${QUILLIMORE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QUILLIMORE_MINGW_TRIPLE}-gcc-ar-win32 CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${QUILLIMORE_MINGW_TRIPLE}-gcc-ranlib-win32 CACHE FILEPATH "Ranlib")
set(CMAKE_STRIP ${QUILLIMORE_MINGW_TRIPLE}-strip CACHE FILEPATH "Strip")

# The prefixes given on the command line are roots as well, so that they are
# searched as they are and not looked for inside the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLIMORE_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Never the host's package registry (~/.cmake/packages) or its system one.
set(CMAKE_FIND_USE_PACKAGE_REGISTRY OFF)
set(CMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY OFF)

set(quillimore_pkgconfig_dirs)
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND quillimore_pkgconfig_dirs ${prefix}/lib/pkgconfig)
endforeach()
list(JOIN quillimore_pkgconfig_dirs ":" quillimore_pkgconfig_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${quillimore_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
