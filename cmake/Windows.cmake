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

  # GNU ld lays out the import tables of all import libraries in the order of
  # the libraries' file names as it was given them. Linked where it is
  # installed, SDL2's would come before or after Windows' own (in
  # /usr/x86_64-w64-mingw32/lib) depending on whether SDL2's path sorts before
  # or after /usr, and the same sources would give two different exes. A copy
  # in the build tree is named on the link line relative to the build tree
  # (CMake's generators write paths inside it so), starting with ".", which
  # sorts before "/": SDL2.dll comes first wherever SDL2 and the build tree lie.
  get_target_property(quillimore_sdl2_configs SDL2::SDL2 IMPORTED_CONFIGURATIONS)
  foreach(config IN LISTS quillimore_sdl2_configs)
    get_target_property(implib SDL2::SDL2 IMPORTED_IMPLIB_${config})
    if(implib)
      set(copy "${CMAKE_BINARY_DIR}/.sdl2/${config}/libSDL2.dll.a")
      configure_file("${implib}" "${copy}" COPYONLY)
      set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_IMPLIB_${config} "${copy}")
    endif()
  endforeach()
endif()

# A console that Windows made for the program alone stays hidden until there
# is an error line to read, then open until a key is pressed, 30 s at most.
target_sources(quillimore_core PRIVATE "${PROJECT_SOURCE_DIR}/sdl/win32/console.cpp")
# The window's client area is the grid's size, whatever size of frame Windows
# draws around it.
target_sources(quillimore_core PRIVATE "${PROJECT_SOURCE_DIR}/sdl/win32/window.cpp")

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
