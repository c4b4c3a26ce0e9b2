# SPDX-License-Identifier: MIT
# The Windows install layout and packages: quillimore.exe and SDL2.dll side by
# side at the top of the install folder, with the licences; a zip
# (quillimore-<version>-win64.zip) to unpack and double-click, and a 64-bit
# NSIS installer with a Start-menu entry and an uninstaller
# (cmake/NSIS.template.in).
install(TARGETS quillimore RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS SDL2::SDL2 RUNTIME DESTINATION . LIBRARY DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
# The files installed, by name, for the installer's script: it never writes
# over a file of the same name that it did not install, and counts their
# sizes alone in the size the list of installed programs shows. Each is a
# line "!insertmacro FILE_ACTION NAME" of its macro FOR_EACH_FILE (names
# without spaces or quotes: CPack writes the value into its configuration
# as it is).
set(quillimore_installed quillimore.exe SDL2.dll LICENSE.txt)
# SDL2's own licence, where its install has one.
get_filename_component(quillimore_sdl2_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
if(EXISTS "${quillimore_sdl2_prefix}/share/licenses/SDL2/LICENSE.txt")
  install(FILES "${quillimore_sdl2_prefix}/share/licenses/SDL2/LICENSE.txt"
    DESTINATION . RENAME SDL2-LICENSE.txt)
  list(APPEND quillimore_installed SDL2-LICENSE.txt)
endif()
set(CPACK_NSIS_QUILLIMORE_FILES "")
foreach(file IN LISTS quillimore_installed)
  string(APPEND CPACK_NSIS_QUILLIMORE_FILES "  !insertmacro FILE_ACTION ${file}\n")
endforeach()

set(CPACK_PACKAGE_NAME quillimore)
set(CPACK_PACKAGE_VENDOR "The Quillimore developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillimore)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quillimore)
set(CPACK_PACKAGE_EXECUTABLES quillimore Quillimore)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP NSIS)
# The packages' time from the source (cmake/CPackGenerators.cmake), and the
# zip made again without its files' owners and build times.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackGenerators.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/NormaliseZip.cmake")

# NSIS: a 64-bit Unicode installer (NSIS's default stub is 32-bit) into
# Program Files, registered for uninstalling.
# SetDateSave off: the installer stores no file times, so it is the same
# whenever its files were built.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME Quillimore)
set(CPACK_NSIS_PACKAGE_NAME Quillimore)
set(CPACK_NSIS_INSTALLED_ICON_NAME quillimore.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/data/quillimore.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/data/quillimore.ico")
# The installer's script is the project's own (cmake/NSIS.template.in, found
# through CMAKE_MODULE_PATH): an upgrade removes the installed version only
# once the user has chosen Install, neither it nor the uninstaller touches a
# program that is running, and the installer writes over no other program's
# files and replaces a newer version only when asked to.
include(CPack)
