# SPDX-License-Identifier: MIT
# Read by cpack for each generator: what goes into which package.

# The time the packages record (their files' times, the RPM's build time):
# the source's, unless SOURCE_DATE_EPOCH says otherwise. rpmbuild inherits it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_QUILLIMORE_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_QUILLIMORE_SOURCE_DATE_EPOCH}")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program debian)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL program licence)
endif()
