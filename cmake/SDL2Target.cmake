# SPDX-License-Identifier: MIT
# SDL2, through its own CMake config where it ships one, else through
# pkg-config (older distributions). Either way the target is SDL2::SDL2.
# On Windows only the CMake config will do: SDL2's pkg-config file there adds
# -mwindows, which makes a GUI program that has no console for the error line.
if(WIN32)
  find_package(SDL2 CONFIG REQUIRED)
else()
  find_package(SDL2 CONFIG QUIET)
endif()

if(NOT TARGET SDL2::SDL2)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(SDL2_PC QUIET IMPORTED_TARGET sdl2)
  endif()
  if(NOT TARGET PkgConfig::SDL2_PC)
    message(FATAL_ERROR
      "SDL2 not found: install its development files (Debian: libsdl2-dev), "
      "or point SDL2_DIR at SDL2's CMake config.")
  endif()
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE PkgConfig::SDL2_PC)
  message(STATUS "SDL2 found through pkg-config: ${SDL2_PC_VERSION}")
  set(quillimore_sdl2_version "${SDL2_PC_VERSION}")
else()
  message(STATUS "SDL2 found through its CMake config: ${SDL2_VERSION} (${SDL2_DIR})")
  set(quillimore_sdl2_version "${SDL2_VERSION}")
endif()

# The oldest SDL2 the program builds with and is tested against (Debian 11's);
# the names newer than it are used only where the SDL found has them.
set(QUILLIMORE_SDL2_MINIMUM 2.0.14)
if(quillimore_sdl2_version VERSION_LESS QUILLIMORE_SDL2_MINIMUM)
  message(FATAL_ERROR "SDL2 ${quillimore_sdl2_version} found, ${QUILLIMORE_SDL2_MINIMUM} or newer needed")
endif()
