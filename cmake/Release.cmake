# SPDX-License-Identifier: MIT
# What a release states about itself, all from project(VERSION), NEWS.md and
# two points in time:
#   QUILLIMORE_SOURCE_DATE_EPOCH    the time every build and package records
#                                   (files' times, the RPM's build time):
#                                   SOURCE_DATE_EPOCH when set, else the
#                                   release's time below
#   QUILLIMORE_RELEASE_EPOCH        the release's own time: in a source
#                                   archive, the one in its .source-date-epoch
#                                   file; in a git checkout, the last commit's;
#                                   only with neither, SOURCE_DATE_EPOCH. A
#                                   packager's SOURCE_DATE_EPOCH (dpkg takes
#                                   it from debian/changelog) never moves it.
#   QUILLIMORE_RELEASE_DATE         the release's time as YYYY-MM-DD (UTC)
#   QUILLIMORE_RELEASE_DATE_RFC2822 and as the Debian changelog writes it
#   QUILLIMORE_NEWS_XML             the version's NEWS.md items, for AppStream
#   QUILLIMORE_NEWS_DEBIAN          and for the Debian changelog
# NEWS.md's top entry must be the project's version.
# The archive's file comes first: a packager may keep the unpacked archive
# in a git repository of their own, whose commits are not the release.
if(EXISTS "${PROJECT_SOURCE_DIR}/.source-date-epoch")
  file(STRINGS "${PROJECT_SOURCE_DIR}/.source-date-epoch" quillimore_release_epoch LIMIT_COUNT 1)
  set(quillimore_release_from ".source-date-epoch")
elseif(EXISTS "${PROJECT_SOURCE_DIR}/.git")
  find_package(Git)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE quillimore_release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_VARIABLE quillimore_git_error RESULT_VARIABLE quillimore_status)
    set(quillimore_release_from "the last commit")
  else()
    set(quillimore_git_error "git is not installed")
  endif()
endif()
# Only with no record of the release (or none git would give): the
# environment's time.
if(NOT quillimore_release_epoch MATCHES "^[0-9]+$" AND DEFINED ENV{SOURCE_DATE_EPOCH})
  set(quillimore_release_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(quillimore_release_from "SOURCE_DATE_EPOCH, as neither .source-date-epoch nor git gave the release's time")
endif()
if(NOT quillimore_release_epoch MATCHES "^[0-9]+$")
  if(quillimore_git_error)
    string(STRIP "${quillimore_git_error}" quillimore_git_error)
    set(quillimore_git_error " (git: ${quillimore_git_error})")
  endif()
  message(FATAL_ERROR "No release date${quillimore_git_error}: build from a git checkout or a "
    "source archive with its .source-date-epoch, or set SOURCE_DATE_EPOCH (seconds since 1970)")
endif()
set(QUILLIMORE_RELEASE_EPOCH ${quillimore_release_epoch})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(quillimore_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(quillimore_epoch_from "SOURCE_DATE_EPOCH")
  if(NOT quillimore_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${quillimore_epoch}\": "
      "set it to seconds since 1970, or unset it")
  endif()
else()
  set(quillimore_epoch ${QUILLIMORE_RELEASE_EPOCH})
  set(quillimore_epoch_from "${quillimore_release_from}")
endif()
set(QUILLIMORE_SOURCE_DATE_EPOCH ${quillimore_epoch})
message(STATUS "Source date: ${QUILLIMORE_SOURCE_DATE_EPOCH} (from ${quillimore_epoch_from})")

# string(TIMESTAMP) gives the time SOURCE_DATE_EPOCH names, when set.
set(quillimore_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${QUILLIMORE_RELEASE_EPOCH})
string(TIMESTAMP QUILLIMORE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP QUILLIMORE_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${quillimore_saved_epoch}")
message(STATUS "Release date: ${QUILLIMORE_RELEASE_DATE} (from ${quillimore_release_from})")

# NEWS.md: its first "## VERSION" heading and the "- " items under it, each
# continued on lines that start with two spaces.
file(STRINGS "${PROJECT_SOURCE_DIR}/NEWS.md" quillimore_news ENCODING UTF-8)
set(quillimore_news_version "")
set(quillimore_items "")
set(QUILLIMORE_NEWS_DEBIAN "")
foreach(line IN LISTS quillimore_news)
  if(line MATCHES "^## (.*)$")
    if(quillimore_news_version)
      break()
    endif()
    set(quillimore_news_version "${CMAKE_MATCH_1}")
  elseif(quillimore_news_version AND line MATCHES "^- (.+)$")
    list(APPEND quillimore_items "${CMAKE_MATCH_1}")
    string(APPEND QUILLIMORE_NEWS_DEBIAN "  * ${CMAKE_MATCH_1}\n")
  elseif(quillimore_news_version AND quillimore_items AND line MATCHES "^  (.+)$")
    list(POP_BACK quillimore_items quillimore_item)
    list(APPEND quillimore_items "${quillimore_item} ${CMAKE_MATCH_1}")
    string(APPEND QUILLIMORE_NEWS_DEBIAN "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT quillimore_news_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md's top entry is \"${quillimore_news_version}\", "
    "but the project's version is ${PROJECT_VERSION}: add its entry first")
endif()
if(NOT quillimore_items)
  message(FATAL_ERROR "NEWS.md's entry for ${PROJECT_VERSION} has no \"- \" items")
endif()
string(STRIP "${QUILLIMORE_NEWS_DEBIAN}" QUILLIMORE_NEWS_DEBIAN)
string(PREPEND QUILLIMORE_NEWS_DEBIAN "  ")
set(QUILLIMORE_NEWS_XML "<ul>")
foreach(item IN LISTS quillimore_items)
  string(REPLACE "&" "&amp;" item "${item}")
  string(REPLACE "<" "&lt;" item "${item}")
  string(REPLACE ">" "&gt;" item "${item}")
  string(APPEND QUILLIMORE_NEWS_XML "\n          <li>${item}</li>")
endforeach()
string(APPEND QUILLIMORE_NEWS_XML "\n        </ul>")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/NEWS.md")
