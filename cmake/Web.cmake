# SPDX-License-Identifier: MIT
# The program in the browser, built with Emscripten: quillimore.js and
# quillimore.wasm with the page index.html and its icon, ready to serve from
# the build folder; quillimore-<version>-web.zip with the same files for a
# static host; and single/quillimore.html, everything in one file that opens
# from disk.
#
# The frame loop blocks, as on the desktop: with Asyncify, SDL_Delay hands
# control back to the browser and resumes the loop after it.
# quillimore_web_link_options(TARGET) gives TARGET the link options of the
# program; the tests' builds use it too.
function(quillimore_web_link_options target)
  target_link_options(${target} PRIVATE
    -sASYNCIFY
    # exit() and the return from main reach the page's onExit.
    -sEXIT_RUNTIME=1
    -sENVIRONMENT=web
    "$<$<NOT:$<CONFIG:Debug>>:-O2>")
endfunction()

set_target_properties(quillimore PROPERTIES SUFFIX ".js")
quillimore_web_link_options(quillimore)

include(Figures)

# quillimore_web_page(OUTPUT ICON SCRIPT) writes the page to OUTPUT, with the
# icon's address ICON and the script element SCRIPT, and its canvas the
# grid's size.
function(quillimore_web_page output icon script)
  set(QUILLIMORE_WEB_ICON "${icon}")
  set(QUILLIMORE_WEB_SCRIPT "${script}")
  configure_file(${PROJECT_SOURCE_DIR}/data/web/page.html.in ${output} @ONLY)
endfunction()

set(QUILLIMORE_WEB_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icons/quillimore-64.png)
quillimore_web_page(${CMAKE_BINARY_DIR}/index.html quillimore.png
  "<script async src=\"quillimore.js\"></script>")
configure_file(${QUILLIMORE_WEB_ICON_FILE} ${CMAKE_BINARY_DIR}/quillimore.png COPYONLY)

# The single file: Emscripten puts the script and the WebAssembly into the page,
# and the icon goes in as a data address.
file(READ ${QUILLIMORE_WEB_ICON_FILE} icon_hex HEX)
include(${CMAKE_CURRENT_LIST_DIR}/Base64.cmake)
quillimore_base64("${icon_hex}" icon_base64)
quillimore_web_page(${CMAKE_BINARY_DIR}/single-shell.html "data:image/png;base64,${icon_base64}"
  "{{{ SCRIPT }}}")
add_executable(quillimore_single ants/main.cpp)
target_link_libraries(quillimore_single PRIVATE quillimore_core quillimore_warnings)
quillimore_web_link_options(quillimore_single)
target_link_options(quillimore_single PRIVATE
  -sSINGLE_FILE
  # Quoted: the build folder's path may hold spaces.
  "SHELL:--shell-file \"${CMAKE_BINARY_DIR}/single-shell.html\""
  # Debian's Emscripten fails in its HTML minifier.
  -sMINIFY_HTML=0)
set_target_properties(quillimore_single PROPERTIES
  OUTPUT_NAME quillimore
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/single
  LINK_DEPENDS ${CMAKE_BINARY_DIR}/single-shell.html)

# The zip for a static host: the page's files at its top, made again as the
# Windows zip is, so that it holds no owner, build time or umask's modes.
set(QUILLIMORE_WEB_ZIP quillimore-${PROJECT_VERSION}-web.zip)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${QUILLIMORE_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QUILLIMORE_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${QUILLIMORE_WEB_ZIP} --format=zip
    index.html quillimore.js quillimore.wasm quillimore.png
  COMMAND ${CMAKE_COMMAND} -DQUILLIMORE_ZIPS=${CMAKE_BINARY_DIR}/${QUILLIMORE_WEB_ZIP}
    -DCPACK_QUILLIMORE_SOURCE_DATE_EPOCH=${QUILLIMORE_SOURCE_DATE_EPOCH}
    -DQUILLIMORE_ZIP_NO_PROGRAMS=ON -P ${CMAKE_CURRENT_LIST_DIR}/NormaliseZip.cmake
  DEPENDS quillimore ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/quillimore.png
    ${CMAKE_CURRENT_LIST_DIR}/NormaliseZip.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(quillimore_web_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${QUILLIMORE_WEB_ZIP})
