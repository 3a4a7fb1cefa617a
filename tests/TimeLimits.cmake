# Every CTest entry of the build has a time limit of its own, so that a
# hung test ends at its limit and never stalls the whole run.
#
#   cmake -DBUILD_DIR=<build folder> -P TimeLimits.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} --show-only=json-v1
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ctest could not list the tests (${result}):\n${errors}")
endif()

string(JSON count LENGTH "${listing}" tests)
set(unlimited)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    set(limit 0)
    string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${i} properties)
    if(NOT none)
        string(JSON property_count LENGTH "${properties}")
        math(EXPR last_property "${property_count} - 1")
        foreach(p RANGE ${last_property})
            string(JSON property GET "${properties}" ${p} name)
            if(property STREQUAL "TIMEOUT")
                string(JSON limit GET "${properties}" ${p} value)
            endif()
        endforeach()
    endif()
    if(NOT limit GREATER 0)
        list(APPEND unlimited "${name}")
    endif()
endforeach()

if(unlimited)
    list(LENGTH unlimited missing)
    list(JOIN unlimited "\n  " names)
    message(FATAL_ERROR "${missing} of ${count} tests have no time limit:\n  ${names}")
endif()
message("time limits: all ${count} tests have one")
