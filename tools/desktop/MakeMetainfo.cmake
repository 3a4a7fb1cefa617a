# Writes the game's AppStream metainfo from its template: the id, this
# version with the day of its commit as the release, and the addresses a
# packager gives (home page, bug tracker, the web folder of the screenshots).
# An address left empty is left out with what names it: the game names no
# page that does not exist. The file is rewritten only when it changes.
#
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSOURCE_DIR=... -DAPP_ID=... -DVERSION=...
#         [-DHOMEPAGE_URL=...] [-DBUGTRACKER_URL=...] [-DSCREENSHOTS_URL=...]
#         -P MakeMetainfo.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Shared.cmake)

file(READ "${TEMPLATE}" text)
if("${HOMEPAGE_URL}" STREQUAL "")
    string(REGEX REPLACE "[ ]*<url type=\"homepage\">@HOMEPAGE_URL@</url>\n" "" text "${text}")
endif()
if("${BUGTRACKER_URL}" STREQUAL "")
    string(REGEX REPLACE "[ ]*<url type=\"bugtracker\">@BUGTRACKER_URL@</url>\n" "" text "${text}")
endif()
if("${SCREENSHOTS_URL}" STREQUAL "")
    string(REGEX REPLACE "[ ]*<screenshots>.*</screenshots>\n" "" text "${text}")
else()
    string(REGEX REPLACE "/+$" "" SCREENSHOTS_URL "${SCREENSHOTS_URL}")
endif()
foreach(name APP_ID VERSION RELEASE_DATE HOMEPAGE_URL BUGTRACKER_URL SCREENSHOTS_URL)
    # Addresses go into XML text: the few characters it reserves are escaped.
    set(value "${${name}}")
    string(REPLACE "&" "&amp;" value "${value}")
    string(REPLACE "<" "&lt;" value "${value}")
    string(REPLACE ">" "&gt;" value "${value}")
    string(REPLACE "@${name}@" "${value}" text "${text}")
endforeach()
write_if_changed("${OUTPUT}" "${text}")
