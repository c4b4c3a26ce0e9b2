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
# below is added only when the C and C++ flags given do not already hold it
# at that level or higher (the last word of each kind counting, as it does
# for the compiler).
#   quillimore_given_level(VAR REGEX) sets VAR to the level of the last word
#   of CMAKE_C_FLAGS and CMAKE_CXX_FLAGS that matches REGEX, whose first
#   group is that word; -1 when none does.
function(quillimore_given_level var regex)
  set(lowest "")
  foreach(lang C CXX)
    separate_arguments(words UNIX_COMMAND "${CMAKE_${lang}_FLAGS}")
    set(level -1)
    foreach(word IN LISTS words)
      if(word MATCHES "${regex}")
        set(word "${CMAKE_MATCH_1}")
        if(word MATCHES "^-D_FORTIFY_SOURCE=([0-9]+)$")
          set(level ${CMAKE_MATCH_1})
        elseif(word STREQUAL "-D_FORTIFY_SOURCE")
          set(level 1)
        elseif(word MATCHES "^-fstack-protector-(all)$")
          set(level 3)
        elseif(word MATCHES "^-fstack-protector-strong$")
          set(level 2)
        else()
          # -U_FORTIFY_SOURCE, -fno-stack-protector, -fstack-protector and
          # its -explicit: below what is added here.
          set(level 0)
        endif()
      endif()
    endforeach()
    if(lowest STREQUAL "" OR level LESS lowest)
      set(lowest ${level})
    endif()
  endforeach()
  set(${var} ${lowest} PARENT_SCOPE)
endfunction()

# _FORTIFY_SOURCE does nothing (and warns) without optimisation; a compiler
# that defines it already would warn about the second definition.
quillimore_given_level(quillimore_stack "^(-f(no-)?stack-protector(-[a-z]+)?)$")
if(quillimore_stack LESS 2)
  add_compile_options(-fstack-protector-strong)
endif()
quillimore_given_level(quillimore_fortify "^(-[DU]_FORTIFY_SOURCE(=.*)?)$")
if(quillimore_fortify LESS 2)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro,-z,now)

# -fPIE and -pie for executables, -fPIC for the libraries.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
