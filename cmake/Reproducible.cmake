# SPDX-License-Identifier: MIT
# The same sources give the same bytes, whatever the build folder, the time,
# the user or the machine: see docs/releasing.md.

# Debug information only in the configurations that ask for it. Clang's
# default DWARF 5 is more than valgrind 3.19 (Debian 12) can read, so those
# get DWARF 4; given to every configuration, -gdwarf-4 would switch debug
# information on in Release too.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("$<$<CONFIG:Debug,RelWithDebInfo>:-gdwarf-4>")
endif()

# Release builds name no folder of the machine that built them: the source
# and build folders are written as relative paths wherever the compiler
# records one (__FILE__, debug information). The development builds keep
# the real paths, for the debugger and valgrind.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()

# Clang's ThinLTO names the local functions it moves between files after a
# hash of the object's path, so the program would differ with the build
# folder; full LTO has no such names and gives the same code here.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILE_OPTIONS_IPO -flto=full)
  endforeach()
endif()

# Folders made by an install or a package are 0755 whatever the umask
# (files get their modes from the install rules). CMake makes them with
# these permissions, but through mkdir(), which the umask still cuts (0700
# under umask 077), so cmake/Install.cmake sets the folders an install made
# to them afterwards, and cmake/PackageModes.cmake every folder of the
# Linux packages' trees before cpack packs them.
set(quillimore_directory_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${quillimore_directory_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${quillimore_directory_permissions})

# cpack reads SOURCE_DATE_EPOCH (cmake/CPackGenerators.cmake sets it from
# this when unset), and so does rpmbuild.
set(CPACK_QUILLIMORE_SOURCE_DATE_EPOCH ${QUILLIMORE_SOURCE_DATE_EPOCH})
