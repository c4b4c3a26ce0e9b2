# SPDX-License-Identifier: MIT
# The Windows program: a console program (the error line reaches the console),
# with its icon, manifest and version information, and SDL2.dll beside it.
# With MinGW the GCC and C++ run-time libraries are linked in, so SDL2.dll is
# the only DLL the program needs besides Windows' own.
enable_language(RC)

if(MINGW)
  # For the program and for everything defined after this (tests, benchmarks).
  # No link time in the PE header: the same sources give the same exe.
  add_link_options(-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
  target_link_options(quillimore PRIVATE -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
endif()

# A console that Windows made for the program alone stays open after an error
# until a key is pressed.
target_sources(quillimore_core PRIVATE "${PROJECT_SOURCE_DIR}/sdl/win32/console.cpp")

set(QUILLIMORE_ICON "${PROJECT_SOURCE_DIR}/data/quillimore.ico")
# The manifest: DPI awareness (one screen pixel per cell on a scaled display)
# and the supported Windows versions.
set(QUILLIMORE_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/quillimore.manifest")
configure_file(data/quillimore.manifest.in quillimore.manifest @ONLY)
configure_file(data/quillimore.rc.in quillimore.rc @ONLY)
# windres does not see the files a resource file names: rebuild it when they change.
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/quillimore.rc" PROPERTIES
  OBJECT_DEPENDS "${QUILLIMORE_MANIFEST};${QUILLIMORE_ICON}")
target_sources(quillimore PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/quillimore.rc")

# Copies the DLLs that TARGET loads (SDL2.dll) beside it after each link, so
# that it runs from the build tree.
function(quillimore_copy_runtime_dlls target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      $<TARGET_RUNTIME_DLLS:${target}> $<TARGET_FILE_DIR:${target}>
    COMMAND_EXPAND_LISTS
    VERBATIM)
endfunction()
quillimore_copy_runtime_dlls(quillimore)
