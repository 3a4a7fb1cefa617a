# The layers check must catch what goes against the layers: a copy of the
# sources in which a folder includes one above it has to fail, naming the
# file and the line (the services including the application object; a
# plant object including the game core), and so has a table that lets the
# plant objects and the game core include one another again.
#
#   cmake -DSOURCE_DIR=<src> -DTABLE=<layers.txt> -DWORK_DIR=<scratch> -P PlantedInclude.cmake

cmake_minimum_required(VERSION 3.25)

set(copy ${WORK_DIR}/planted-src)
set(check ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

# Runs the check on a fresh copy of the sources with include planted as the
# third line of victim (none: the sources as they are) against table; it
# must fail and say expected.
function(expect_caught victim include table expected)
    file(REMOVE_RECURSE ${copy})
    file(COPY ${SOURCE_DIR}/ DESTINATION ${copy})
    if(victim)
        file(READ ${copy}/${victim} text)
        string(REGEX REPLACE "^([^\n]*\n[^\n]*\n)" "\\1#include \"${include}\"\n" text "${text}")
        file(WRITE ${copy}/${victim} "${text}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -DTABLE=${table} -P ${check}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    file(REMOVE_RECURSE ${copy})
    if(result EQUAL 0)
        message(FATAL_ERROR "not caught: ${expected}\n${output}")
    endif()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "caught without saying \"${expected}\":\n${output}")
    endif()
    message("layers: caught as it should be: ${expected}")
endfunction()

expect_caught(services/SharedGameFunctions.cpp app/App.h ${TABLE}
    "services/SharedGameFunctions.cpp:3: services may not include app: #include \"app/App.h\"")
expect_caught(objects/NonTrashable.cpp core/TheGameCoreObject.h ${TABLE}
    "objects/NonTrashable.cpp:3: objects may not include core: #include \"core/TheGameCoreObject.h\"")
expect_caught(objects/TruckObject.cpp tutorial/TutorialObject.h ${TABLE}
    "objects/TruckObject.cpp:3: objects may not include tutorial: #include \"tutorial/TutorialObject.h\"")
expect_caught(platform/base/Text.cpp platform/graphics/Picture.h ${TABLE}
    "platform/base/Text.cpp:3: platform/base may not include platform/graphics: #include \"platform/graphics/Picture.h\"")

# The table with the plant objects allowed to include the game core again.
file(READ ${TABLE} table_text)
string(REGEX REPLACE "\nobjects:" "\nobjects: core" table_text "${table_text}")
set(widened ${WORK_DIR}/planted-layers.txt)
file(WRITE ${widened} "${table_text}")
expect_caught("" "" ${widened}
    "the table lets core dialogs objects tutorial include one another round about")
file(REMOVE ${widened})
