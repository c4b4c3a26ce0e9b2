# SPDX-License-Identifier: MIT
# Warnings for the program's own targets; link quillimore_warnings PRIVATE.
add_library(quillimore_warnings INTERFACE)

if(MSVC)
  target_compile_options(quillimore_warnings INTERFACE
    /W4
    $<$<BOOL:${QUILLIMORE_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(quillimore_warnings INTERFACE
    -Wall
    -Wextra
    -Wpedantic
    -Wshadow          # a local hiding a member or another local
    $<$<BOOL:${QUILLIMORE_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
