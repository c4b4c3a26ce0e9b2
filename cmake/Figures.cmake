# SPDX-License-Identifier: MIT
# The program's figures, read from the constants in its headers, for the
# files that CMake writes: QUILLIMORE_GRID_WIDTH and QUILLIMORE_GRID_HEIGHT
# (ants/ant_rule.h), QUILLIMORE_ANT_COUNT (ants/ant_setup.h) and
# QUILLIMORE_FRAME_DELAY_MS (ants/program.h).
function(quillimore_read_figure variable header constant)
  file(STRINGS ${PROJECT_SOURCE_DIR}/ants/${header} lines
    REGEX "^constexpr [a-z_:0-9]+ ${constant} = [0-9]+;$")
  if(NOT lines MATCHES " = ([0-9]+)")
    message(FATAL_ERROR "No line 'constexpr TYPE ${constant} = NUMBER;' in ants/${header}: "
      "the build reads the figure from there.")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  # A changed figure configures the build again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/ants/${header})
endfunction()

quillimore_read_figure(QUILLIMORE_GRID_WIDTH ant_rule.h kGridWidth)
quillimore_read_figure(QUILLIMORE_GRID_HEIGHT ant_rule.h kGridHeight)
quillimore_read_figure(QUILLIMORE_ANT_COUNT ant_setup.h kAntCount)
quillimore_read_figure(QUILLIMORE_FRAME_DELAY_MS program.h kFrameDelayMs)
