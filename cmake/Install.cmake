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
#
# The folders an install makes are 0755 whatever the umask: CMake makes them
# through mkdir(), which the umask cuts (0700 under umask 077, and a
# "sudo cmake --install" would make a menu entry no other user can read).
# This first rule notes which of the install's folders (and their parents)
# are not there yet; the last one, at the end of this file, sets those alone
# to 0755, leaving the modes of folders that were there as they are.
set(quillimore_install_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DOCDIR})
if(UNIX AND NOT APPLE)
  list(APPEND quillimore_install_dirs ${CMAKE_INSTALL_DATADIR}/applications
    ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man1
    ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
  file(STRINGS ${PROJECT_SOURCE_DIR}/data/icons/sizes quillimore_sizes REGEX "^[0-9]+$")
  foreach(size IN LISTS quillimore_sizes)
    list(APPEND quillimore_install_dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
set(quillimore_quoted_dirs "")
foreach(dir IN LISTS quillimore_install_dirs)
  string(APPEND quillimore_quoted_dirs " \"${dir}\"")
endforeach()
install(CODE "
  set(quillimore_made_dirs \"\")
  foreach(dir IN ITEMS${quillimore_quoted_dirs})
    if(NOT IS_ABSOLUTE \"\${dir}\")
      set(dir \"\${CMAKE_INSTALL_PREFIX}/\${dir}\")
    endif()
    set(dir \"\$ENV{DESTDIR}\${dir}\")
    cmake_path(NORMAL_PATH dir)
    while(NOT EXISTS \"\${dir}\")
      list(FIND quillimore_made_dirs \"\${dir}\" seen)
      if(NOT seen EQUAL -1)
        break()
      endif()
      list(APPEND quillimore_made_dirs \"\${dir}\")
      get_filename_component(dir \"\${dir}\" DIRECTORY)
    endwhile()
  endforeach()" ALL_COMPONENTS)
# The last rule: the folders this install made, 0755.
function(quillimore_install_modes)
  install(CODE "
    foreach(dir IN LISTS quillimore_made_dirs)
      if(IS_DIRECTORY \"\${dir}\" AND NOT IS_SYMLINK \"\${dir}\")
        file(CHMOD \"\${dir}\" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
          GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      endif()
    endforeach()" ALL_COMPONENTS)
endfunction()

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
  quillimore_install_modes()
  return()
endif()

# Freedesktop desktops and software centres: the menu entry, its icons and
# the AppStream description, all named by the AppStream id (see the
# metainfo file for why this one).
set(QUILLIMORE_APP_ID org.quillimore.quillimore)
install(FILES data/${QUILLIMORE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
# The developer, in one of AppStream's two forms, chosen here and never by
# what the build machine has installed: "name", <developer_name>, which every
# AppStream reads (Debian 12's 0.16 knows only this one; 1.0 reads it and
# calls it deprecated), or "id", <developer id=...>, AppStream 1.0's (Debian
# 13), which 0.16 passes over as an unknown tag.
set(QUILLIMORE_METAINFO_DEVELOPER name CACHE STRING
  "The metainfo's developer: name (<developer_name>, every AppStream) or id (<developer id>, AppStream 1.0 on)")
set_property(CACHE QUILLIMORE_METAINFO_DEVELOPER PROPERTY STRINGS name id)
if(QUILLIMORE_METAINFO_DEVELOPER STREQUAL "name")
  set(QUILLIMORE_METAINFO_DEVELOPER_XML
    "<developer_name>The Quillimore developers</developer_name>")
elseif(QUILLIMORE_METAINFO_DEVELOPER STREQUAL "id")
  set(QUILLIMORE_METAINFO_DEVELOPER_XML "<developer id=\"org.quillimore\">
    <name>The Quillimore developers</name>
  </developer>")
else()
  message(FATAL_ERROR "QUILLIMORE_METAINFO_DEVELOPER is \"${QUILLIMORE_METAINFO_DEVELOPER}\": "
    "set it to name or id")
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
# LICENSE), where Debian looks for it and wants no second copy. A
# distribution that states the licence in a file of its own in the same way
# turns QUILLIMORE_INSTALL_LICENSE off (lintian: extra-license-file).
option(QUILLIMORE_INSTALL_LICENSE "Install LICENSE into the documentation folder" ON)
if(QUILLIMORE_INSTALL_LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
endif()
# The release notes as the upstream changelog, where Debian's policy (12.7)
# wants it: changelog in the documentation folder, which a distribution's
# packaging compresses (dh_compress) beside its own changelog.Debian.gz; and
# the README. For a plain install and a distribution's build; the project's
# own packages leave both out, their changelog being made from the same notes.
install(FILES NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog COMPONENT documentation)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documentation)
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

quillimore_install_modes()

include(PackageLinux)
