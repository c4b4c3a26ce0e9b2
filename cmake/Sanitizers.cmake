# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for every target that links
# quillimore_sanitizers (the core library passes it on).
add_library(quillimore_sanitizers INTERFACE)

if(QUILLIMORE_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "QUILLIMORE_SANITIZE is for GCC and Clang")
  endif()
  target_compile_options(quillimore_sanitizers INTERFACE
    -fsanitize=address,undefined
    -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(quillimore_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
