# SPDX-License-Identifier: MIT
# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the files are installed in its
# own staging tree and before it packs them: every folder there is 0755,
# whatever the umask cpack ran under (see cmake/Reproducible.cmake). The
# tree is cpack's own, made afresh for each package.
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  message(FATAL_ERROR "PackageModes.cmake: no staging tree (CPACK_TEMPORARY_INSTALL_DIRECTORY "
    "is \"${CPACK_TEMPORARY_INSTALL_DIRECTORY}\"); run it through cpack")
endif()
file(GLOB_RECURSE quillimore_folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" ${quillimore_folders})
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
