# Writes a C++ source that holds the bytes of a file and hands them out
# through a function declared in a header of the game:
#
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DHEADER=<header to include>
#         -DFUNCTION=<qualified name of std::string_view FUNCTION()> -P EmbedFile.cmake

cmake_minimum_required(VERSION 3.25)

foreach(setting INPUT OUTPUT HEADER FUNCTION)
    if(NOT ${setting})
        message(FATAL_ERROR "EmbedFile.cmake: ${setting} is not set")
    endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line (CMake's expressions count no repeats).
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)

file(WRITE "${OUTPUT}.part"
"// Made at build time from ${name}: edit the picture's source, not this file.
#include \"${HEADER}\"

namespace {
const unsigned char kBytes[] = {
    ${bytes}
};
}  // namespace

std::string_view ${FUNCTION}() {
    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};
}
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
