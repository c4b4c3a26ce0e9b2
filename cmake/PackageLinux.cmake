# SPDX-License-Identifier: MIT
# The Debian package (cpack -G DEB) and the RPM (cpack -G RPM), made from the
# release preset's build. Both hold the same files, but for the licence: the
# Debian package has its copyright file and changelog (component debian), the
# RPM has LICENSE (component licence); cmake/CPackGenerators.cmake picks.
# Neither has the plain install's NEWS.md and README.md (component
# documentation).
set(CPACK_PACKAGE_NAME quillimore)
set(CPACK_PACKAGE_VENDOR "The Quillimore developers")
set(CPACK_PACKAGE_CONTACT "${QUILLIMORE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/data/packaging/description.txt")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackGenerators.cmake")
# Folders 0755 whatever the umask (see cmake/Reproducible.cmake).
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

# Debian
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Read here: cpack's own reading of the file escapes it for XML (&apos;).
file(READ "${CPACK_PACKAGE_DESCRIPTION_FILE}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLIMORE_PACKAGE_MAINTAINER}")
# Not games: see the layout in cmake/Install.cmake. The program draws a
# picture, as the fractal viewers in Debian's graphics section do.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# On a native Wayland session libdecor draws the window's title bar and close
# button; without its plugin the window has neither.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
# dpkg-shlibdeps, where present, names the SDL2 runtime and the C and C++
# run-time libraries with their versions; else the SDL2 runtime is named here.
# A cross build names them in QUILLIMORE_PACKAGE_DEPENDS (scripts/cross reads
# them from its sysroot): dpkg's database knows no other architecture's
# libraries.
set(QUILLIMORE_PACKAGE_DEPENDS "" CACHE STRING
  "The Debian package's Depends, instead of dpkg-shlibdeps's")
if(QUILLIMORE_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUILLIMORE_DEBIAN_ARCH})
endif()
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLIMORE_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${QUILLIMORE_PACKAGE_DEPENDS}")
elseif(DPKG_SHLIBDEPS AND NOT CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
endif()

# RPM. rpmlint (with data/packaging/rpmlint.toml) reports only no-signature
# and no-manual-page-for-binary: rpmlint 2.4 compares programs' names with the
# manual pages' section numbers, so it never finds quillimore.1.gz.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# Marked as the licence, which rpm installs even where it leaves out documentation.
if(QUILLIMORE_INSTALL_LICENSE)
  set(CPACK_RPM_USER_FILELIST "%license /usr/share/doc/quillimore/LICENSE")
endif()
# The same package from the same source: no build host, the build time and
# the files' times from SOURCE_DATE_EPOCH (see cmake/Reproducible.cmake).
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${QUILLIMORE_PACKAGE_MAINTAINER}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
# Directories that the file system or the desktop's packages own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/applications
  /usr/share/metainfo
  /usr/share/man
  /usr/share/man/man1
  /usr/share/icons
  /usr/share/icons/hicolor)
foreach(size IN LISTS QUILLIMORE_ICON_SIZES)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/icons/hicolor/${size}x${size} /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()

include(CPack)
