# SPDX-License-Identifier: MIT
# Hardening of every target, as Debian builds its packages: checked string and
# memory functions, stack canaries, a position-independent executable and a
# read-only relocation table bound at start. GCC and Clang on ELF systems only
# (the -z options are GNU ld's); the sanitizer build has its own run-time
# checks and is left alone, and so is a build with QUILLIMORE_DISTRIBUTION_FLAGS,
# whose hardening is all in the flags it is given (CFLAGS, CXXFLAGS, LDFLAGS).
if(QUILLIMORE_SANITIZE OR QUILLIMORE_DISTRIBUTION_FLAGS
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   OR NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" OR WIN32 OR APPLE)
  return()
endif()

# What the flags given already ask for is never lowered: each of the two
# below is added to a language's compile lines only when its compiler, with
# the flags given (CMAKE_C_FLAGS, CMAKE_CXX_FLAGS: CFLAGS and CXXFLAGS at the
# first configure) and optimising, does not already have it at that level or
# higher. Asked of the compiler itself, by the macros it then defines, so
# that every way of asking counts (-D_FORTIFY_SOURCE=3, Fedora's
# -Wp,-D_FORTIFY_SOURCE=3, a compiler's own default, the last word winning).
include(CheckSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -O2)
set(CMAKE_REQUIRED_QUIET ON)
foreach(lang C CXX)
  # A result for these flags only: the cache keeps it across configures.
  string(MD5 key "${CMAKE_${lang}_COMPILER} ${CMAKE_${lang}_FLAGS}")
  string(SUBSTRING "${key}" 0 12 key)
  check_source_compiles(${lang} "
#if !defined(__SSP_STRONG__) && !defined(__SSP_ALL__)
#error below -fstack-protector-strong
#endif
int main(void) { return 0; }" QUILLIMORE_GIVEN_STACK_PROTECTOR_${lang}_${key})
  check_source_compiles(${lang} "
#if !defined(_FORTIFY_SOURCE) || _FORTIFY_SOURCE < 2
#error below _FORTIFY_SOURCE=2
#endif
int main(void) { return 0; }" QUILLIMORE_GIVEN_FORTIFY_${lang}_${key})
  # _FORTIFY_SOURCE does nothing (and warns) without optimisation; a
  # compiler that defines it already would warn about the second definition.
  if(NOT QUILLIMORE_GIVEN_STACK_PROTECTOR_${lang}_${key})
    add_compile_options("$<$<COMPILE_LANGUAGE:${lang}>:-fstack-protector-strong>")
  endif()
  if(NOT QUILLIMORE_GIVEN_FORTIFY_${lang}_${key})
    add_compile_options(
      "$<$<AND:$<COMPILE_LANGUAGE:${lang}>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)
add_link_options(-Wl,-z,relro,-z,now)

# -fPIE and -pie for executables, -fPIC for the libraries.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
