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
# below is added to a language's compile lines only when its flags given
# (CMAKE_C_FLAGS, CMAKE_CXX_FLAGS: CFLAGS and CXXFLAGS at the first
# configure) do not already hold it at that level or higher, the last word
# of each kind counting, as it does for the compiler.
#   quillimore_given_level(VAR LANG REGEX) sets VAR to the level of the last
#   word of CMAKE_<LANG>_FLAGS that matches REGEX; -1 when none does.
function(quillimore_given_level var lang regex)
  separate_arguments(words UNIX_COMMAND "${CMAKE_${lang}_FLAGS}")
  set(level -1)
  foreach(word IN LISTS words)
    if(NOT word MATCHES "${regex}")
      continue()
    elseif(word MATCHES "^-D_FORTIFY_SOURCE=([0-9]+)$")
      set(level ${CMAKE_MATCH_1})
    elseif(word STREQUAL "-D_FORTIFY_SOURCE")
      set(level 1)
    elseif(word STREQUAL "-fstack-protector-all")
      set(level 3)
    elseif(word STREQUAL "-fstack-protector-strong")
      set(level 2)
    else()
      # -U_FORTIFY_SOURCE, -fno-stack-protector, -fstack-protector and its
      # -explicit: below what is added here.
      set(level 0)
    endif()
  endforeach()
  set(${var} ${level} PARENT_SCOPE)
endfunction()

# _FORTIFY_SOURCE does nothing (and warns) without optimisation; a compiler
# that defines it already would warn about the second definition.
foreach(lang C CXX)
  quillimore_given_level(stack ${lang} "^-f(no-)?stack-protector(-[a-z]+)?$")
  if(stack LESS 2)
    add_compile_options("$<$<COMPILE_LANGUAGE:${lang}>:-fstack-protector-strong>")
  endif()
  quillimore_given_level(fortify ${lang} "^-[DU]_FORTIFY_SOURCE(=.*)?$")
  if(fortify LESS 2)
    add_compile_options(
      "$<$<AND:$<COMPILE_LANGUAGE:${lang}>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endforeach()
add_link_options(-Wl,-z,relro,-z,now)

# -fPIE and -pie for executables, -fPIC for the libraries.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
