# SPDX-License-Identifier: MIT
# Run by cpack after it has made a package (CPACK_POST_BUILD_SCRIPTS). cpack's
# zip records each file's owner (uid and gid) and its time in the build, so
# the same files give another zip for another user or on another day. This
# makes each zip again with the zip tool: the same entries in the same order,
# modes 0755 or 0644, times clamped to SOURCE_DATE_EPOCH (in UTC), and no
# owner or other extra fields (zip -X).
# Also run as a script on zips made otherwise (the browser's, whose files are
# none of them programs: QUILLIMORE_ZIP_NO_PROGRAMS makes them all 0644):
#   cmake -DQUILLIMORE_ZIPS=<zip;...> -DCPACK_QUILLIMORE_SOURCE_DATE_EPOCH=<epoch>
#     [-DQUILLIMORE_ZIP_NO_PROGRAMS=ON] -P NormaliseZip.cmake
if(DEFINED QUILLIMORE_ZIPS)
  set(CPACK_PACKAGE_FILES ${QUILLIMORE_ZIPS})
elseif(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
find_program(QUILLIMORE_ZIP zip)
find_program(QUILLIMORE_FIND find)
find_program(QUILLIMORE_TOUCH touch)
if(NOT QUILLIMORE_ZIP OR NOT QUILLIMORE_FIND OR NOT QUILLIMORE_TOUCH)
  message(FATAL_ERROR "zip, find and touch are needed to make the zip reproducible (Debian: zip)")
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  set(epoch "${CPACK_QUILLIMORE_SOURCE_DATE_EPOCH}")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  set(dir "${package}.unpacked")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${package}"
    WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${package}")
  endif()
  file(GLOB_RECURSE entries RELATIVE "${dir}" LIST_DIRECTORIES false "${dir}/*")
  list(SORT entries)
  # Executables keep their x bits (u+rwX gives them to no other file).
  execute_process(COMMAND chmod -R u+rwX,go+rX,go-w . WORKING_DIRECTORY "${dir}")
  if(QUILLIMORE_ZIP_NO_PROGRAMS)
    execute_process(COMMAND chmod a-x ${entries} WORKING_DIRECTORY "${dir}")
  endif()
  execute_process(COMMAND "${QUILLIMORE_FIND}" . -newermt "@${epoch}"
    -exec "${QUILLIMORE_TOUCH}" -h -d "@${epoch}" {} +
    WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot set the times in ${dir}")
  endif()
  file(REMOVE "${package}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC LC_ALL=C
    "${QUILLIMORE_ZIP}" -X -D -9 -q "${package}" ${entries}
    WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zip failed for ${package}")
  endif()
  file(REMOVE_RECURSE "${dir}")
endforeach()
