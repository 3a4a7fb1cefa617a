# The layers check must catch an upward include: a copy of the sources in
# which the services include the application object has to fail, naming the
# file and the line.
#
#   cmake -DSOURCE_DIR=<src> -DTABLE=<layers.txt> -DWORK_DIR=<scratch> -P PlantedInclude.cmake

cmake_minimum_required(VERSION 3.25)

set(copy ${WORK_DIR}/planted-src)
file(REMOVE_RECURSE ${copy})
file(COPY ${SOURCE_DIR}/ DESTINATION ${copy})

set(victim services/SharedGameFunctions.cpp)
file(READ ${copy}/${victim} text)
# Planted as the third line of the file.
string(REGEX REPLACE "^([^\n]*\n[^\n]*\n)" "\\1#include \"app/App.h\"\n" text "${text}")
file(WRITE ${copy}/${victim} "${text}")

execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -DTABLE=${TABLE} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(REMOVE_RECURSE ${copy})

if(result EQUAL 0)
    message(FATAL_ERROR "the planted include was not caught:\n${output}")
endif()
if(NOT output MATCHES "services/SharedGameFunctions.cpp:3: services may not include app: #include \"app/App.h\"")
    message(FATAL_ERROR "the planted include was caught without its file and line:\n${output}")
endif()
message("layers: the planted include was caught as it should be")
