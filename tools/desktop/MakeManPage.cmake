# Writes the game's manual page (section 6, games) from what the program
# itself prints for --help and --version, so that the page and the help can
# never say different things. The help's layout is read as it stands: the
# usage line, a line saying what the game is, then headings ("Options:",
# "Environment:", "Files:") each over a list of two-column items, a
# description's further lines indented to its column; a term too long for
# its column (a file's path) stands alone on its line, its description on
# the lines below. The help names an installed folder under "<prefix>",
# which is chosen at install time; the page is the installed one's, and
# names it under PREFIX, the prefix the build is configured for. The file
# is rewritten only when it changes.
#
#   cmake -DPROGRAM=<the game's program> -DOUTPUT=<page> -DSOURCE_DIR=... -DPREFIX=...
#         -P MakeManPage.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Shared.cmake)

foreach(option help version)
    execute_process(COMMAND "${PROGRAM}" --${option}
        OUTPUT_VARIABLE ${option} RESULT_VARIABLE code ERROR_VARIABLE errors)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} --${option} ended with ${code}: ${errors}")
    endif()
endforeach()
string(STRIP "${version}" version)
if(NOT IS_ABSOLUTE "${PREFIX}")
    message(FATAL_ERROR "MakeManPage.cmake: no install prefix given (PREFIX)")
endif()
string(REGEX REPLACE "/+$" "" prefix "${PREFIX}")
string(REPLACE "<prefix>" "${prefix}" help "${help}")

# Text as roff reads it: backslashes and hyphens escaped, and a line that
# would start with a control character made plain.
function(roff out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(page "")
set(name "")
foreach(line IN LISTS lines)
    if(line MATCHES "^usage: ([^ ]+) (.*)$")
        roff(synopsis "${CMAKE_MATCH_2}")
        string(APPEND page ".SH SYNOPSIS\n.B ${CMAKE_MATCH_1}\n${synopsis}\n")
    elseif(line MATCHES "^[^ ].*:$")
        string(REGEX REPLACE ":$" "" heading "${line}")
        string(TOUPPER "${heading}" heading)
        string(APPEND page ".SH ${heading}\n")
    elseif(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
        roff(term "${CMAKE_MATCH_1}")
        roff(text "${CMAKE_MATCH_2}")
        string(APPEND page ".TP\n.B ${term}\n${text}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
        roff(term "${CMAKE_MATCH_1}")
        string(APPEND page ".TP\n.B ${term}\n")
    elseif(line MATCHES "^   *([^ ].*)$")
        roff(text "${CMAKE_MATCH_1}")
        string(APPEND page "${text}\n")
    elseif(line MATCHES "^([^ :]+): (.*)$" AND name STREQUAL "")
        # "Sortomatica: what it is. More of it.": the name line takes the
        # first sentence, the description the whole line.
        string(TOLOWER "${CMAKE_MATCH_1}" name)
        string(REGEX REPLACE "\\..*$" "" what "${CMAKE_MATCH_2}")
        roff(what "${what}")
        roff(whole "${line}")
        string(APPEND page ".SH DESCRIPTION\n${whole}\n")
        set(name_line ".SH NAME\n${name} \\- ${what}\n")
    endif()
endforeach()
if(name STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help has no line saying what the game is")
endif()

string(TOUPPER "${name}" title)
roff(version "${version}")
# No word is hyphenated: a path or a variable broken over two lines could
# not be copied from the page.
set(page ".TH ${title} 6 \"${RELEASE_DATE}\" \"${version}\" \"Games\"\n.nh\n${name_line}${page}")
write_if_changed("${OUTPUT}" "${page}")
