# SPDX-License-Identifier: MIT
# Hardening of every target, as Debian builds its packages: checked string and
# memory functions, stack canaries, a position-independent executable and a
# read-only relocation table bound at start. GCC and Clang on ELF systems only
# (the -z options are GNU ld's); the sanitizer build has its own run-time
# checks and is left alone.
if(QUILLIMORE_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   OR NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" OR WIN32 OR APPLE)
  return()
endif()

# _FORTIFY_SOURCE does nothing (and warns) without optimisation; a compiler
# that defines it already would warn about the second definition.
add_compile_options(
  -fstack-protector-strong
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro,-z,now)

# -fPIE and -pie for executables, -fPIC for the libraries.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
