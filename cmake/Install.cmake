# SPDX-License-Identifier: MIT
# Install rules and the Debian package.
if(WIN32)
  include(PackageWindows)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS quillimore RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Freedesktop desktops: the menu entry and its icon.
if(UNIX AND NOT APPLE)
  install(FILES data/quillimore.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/quillimore.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()

set(CPACK_PACKAGE_NAME quillimore)
set(CPACK_PACKAGE_VENDOR "Quillimore")
set(CPACK_PACKAGE_CONTACT "Quillimore developers <quillimore@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps, where present, names the SDL2 runtime and the C and C++
# run-time libraries with their versions; else the SDL2 runtime is named here.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
endif()
include(CPack)
