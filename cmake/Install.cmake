# SPDX-License-Identifier: MIT
# Install rules; the packages are made from them, in cmake/PackageLinux.cmake
# (the Debian package and the RPM) and cmake/PackageWindows.cmake (the zip and
# the installer).
if(WIN32)
  include(PackageWindows)
  return()
endif()
include(GNUInstallDirs)

# The layout follows Debian's policy for a program that is not a game: the
# program has no player, no goal and no score (it draws a picture until the
# window is closed), so it goes in bin/ with its manual page in section 1, not
# in games/ with section 6. bin/ is also what a per-user install needs:
# Debian's default ~/.profile puts ~/.local/bin on the PATH (it is where
# systemd's file-hierarchy keeps a user's programs); nothing puts a
# ~/.local/games there.
install(TARGETS quillimore RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# A stripped install (cpack, cmake --install --strip) also drops what strip
# leaves: the compilers' version strings in .comment and a bare .note, as
# Debian's own packaging does. The .note.gnu.* sections (the build id, and
# the properties the loader reads) stay.
if(CMAKE_OBJCOPY AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quillimore>\"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"objcopy failed on the installed program\")
      endif()
    endif()" COMPONENT program)
endif()

if(NOT UNIX OR APPLE)
  return()
endif()

# Freedesktop desktops and software centres: the menu entry, its icons and
# the AppStream description, all named by the AppStream id (see the
# metainfo file for why this one).
set(QUILLIMORE_APP_ID org.quillimore.quillimore)
install(FILES data/${QUILLIMORE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
# The developer, in the form that the AppStream of the system built on reads:
# AppStream 1.0 (Debian 13) has <developer> and calls <developer_name>
# deprecated, and AppStream 0.16 (Debian 12) knows only <developer_name>.
# Without appstreamcli to ask, the current form. Asked in the C locale, as it
# words its answer in the user's language ("AppStream-Version: 0.16.1").
set(QUILLIMORE_APPSTREAM_VERSION 1.0)
find_program(QUILLIMORE_APPSTREAMCLI appstreamcli)
if(QUILLIMORE_APPSTREAMCLI)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${QUILLIMORE_APPSTREAMCLI} --version
    OUTPUT_VARIABLE appstream_out ERROR_QUIET RESULT_VARIABLE appstream_status)
  if(appstream_status EQUAL 0 AND appstream_out MATCHES "([0-9]+\\.[0-9]+(\\.[0-9]+)*)")
    set(QUILLIMORE_APPSTREAM_VERSION ${CMAKE_MATCH_1})
  endif()
endif()
if(QUILLIMORE_APPSTREAM_VERSION VERSION_LESS 1.0)
  set(QUILLIMORE_METAINFO_DEVELOPER
    "<developer_name>The Quillimore developers</developer_name>")
else()
  set(QUILLIMORE_METAINFO_DEVELOPER "<developer id=\"org.quillimore\">
    <name>The Quillimore developers</name>
  </developer>")
endif()
# The release entry (version, date and notes) comes from cmake/Release.cmake.
configure_file(data/${QUILLIMORE_APP_ID}.metainfo.xml.in ${QUILLIMORE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${QUILLIMORE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
# Made by scripts/icons from one picture, scaled nearest-neighbour, in the
# sizes that data/icons/sizes lists.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/icons/sizes QUILLIMORE_ICON_SIZES REGEX "^[0-9]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/data/icons/sizes)
foreach(size IN LISTS QUILLIMORE_ICON_SIZES)
  install(FILES data/icons/quillimore-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME quillimore.png COMPONENT program)
endforeach()

# The manual page, and the Debian changelog, compressed as Debian wants them:
# the most compression, and no file name or time in the header, so that the
# same sources give the same bytes.
find_program(GZIP_PROGRAM gzip)
if(NOT GZIP_PROGRAM)
  message(FATAL_ERROR "gzip is needed for the manual page")
endif()
set(QUILLIMORE_PACKAGE_MAINTAINER "Unnamed Packager <packager@example.org>" CACHE STRING
  "Maintainer of the Debian package and packager of the RPM: set your own name and address")
configure_file(data/quillimore.1.in quillimore.1 @ONLY)
configure_file(data/packaging/changelog.in changelog @ONLY)
foreach(doc quillimore.1 changelog)
  add_custom_command(OUTPUT ${doc}.gz
    COMMAND "${GZIP_PROGRAM}" -9nkf ${doc}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(quillimore_docs ALL DEPENDS quillimore.1.gz changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillimore.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

# The licence: LICENSE itself for a plain install and the RPM; the Debian
# package has it in its copyright file instead (DEP-5 format, made here from
# LICENSE), where Debian looks for it and wants no second copy.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
file(READ LICENSE licence_text)
string(FIND "${licence_text}" "Permission" permission_start)
string(SUBSTRING "${licence_text}" ${permission_start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REGEX REPLACE "\n" "\n " QUILLIMORE_LICENCE_TEXT "${licence_text}")
configure_file(data/packaging/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
# lintian's override for the words it finds in the program's machine code
# (see the file).
install(FILES data/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillimore
  COMPONENT debian EXCLUDE_FROM_ALL)

include(PackageLinux)
