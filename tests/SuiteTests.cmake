# Writes the CTest entries of one Google Test program, run after the program
# is built: one entry per test suite, whose cases then share one process
# (its start under the sanitizers costs far more than most cases), and one
# entry per case for the suites named in ISOLATE, whose cases each need a
# process of their own (a display or toolkit that a process opens once).
# The cases named in APART (Suite.Case) are entries of their own, left out
# of their suite's: a case that skips where the rest runs (one that cannot
# run as root, say) then does not make its whole suite count as skipped.
# Every entry has the time limit TIMEOUT in seconds, or the one LIMITS gives
# its suite (a list of Suite=seconds), and requires the CTest fixture
# FIXTURE where one is named.
#
#   cmake -DTEST_EXECUTABLE=... -DCTEST_FILE=... -DTEST_ENV=... -DTIMEOUT=...
#         [-DISOLATE=...] [-DAPART=...] [-DLIMITS=...] [-DFIXTURE=...] -P SuiteTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT TIMEOUT GREATER 0)
    message(FATAL_ERROR "SuiteTests.cmake: no time limit given (TIMEOUT)")
endif()
foreach(limit IN LISTS LIMITS)
    if(NOT limit MATCHES "^([A-Za-z0-9_/]+)=([0-9]+)$")
        message(FATAL_ERROR "SuiteTests.cmake: cannot read the time limit \"${limit}\"")
    endif()
    set(limit_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${TEST_ENV} ${TEST_EXECUTABLE} --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${result}):\n${errors}")
endif()

# Brackets keep the names as they stand in the written file.
function(quoted out text)
    set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

# Appends to entries the entry of a suite, or of one case of it, running
# the program with filter.
macro(add_entry suite name filter)
    if(DEFINED limit_${suite})
        set(seconds ${limit_${suite}})
    else()
        set(seconds ${TIMEOUT})
    endif()
    string(APPEND entries
        "add_test(${name} ${program} ${filter})\n"
        "set_tests_properties(${name} PROPERTIES ENVIRONMENT ${environment}\n"
        "    SKIP_RETURN_CODE 77 TIMEOUT ${seconds}${fixture})\n")
endmacro()

quoted(program "${TEST_EXECUTABLE}")
quoted(environment "${TEST_ENV}")
set(fixture "")
if(FIXTURE)
    quoted(fixture "${FIXTURE}")
    set(fixture " FIXTURES_REQUIRED ${fixture}")
endif()
set(entries "")
set(seen_suites "")
set(found_apart "")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
    # A comment names the type or value parameter: not part of the name.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^[^ ]")
        # What the program prints before its listing is no suite.
        if(NOT line MATCHES "^[^ ]+\\.$")
            set(suite "")
            continue()
        endif()
        string(REGEX REPLACE "\\.$" "" suite "${line}")
        if(NOT suite IN_LIST ISOLATE)
            if(suite IN_LIST seen_suites)
                message(FATAL_ERROR "${suite} is listed twice by ${TEST_EXECUTABLE}")
            endif()
            list(APPEND seen_suites "${suite}")
            # The suite's cases but those that are entries of their own.
            set(left_out "")
            foreach(apart IN LISTS APART)
                if(apart MATCHES "^([^.]+)\\." AND CMAKE_MATCH_1 STREQUAL suite)
                    list(APPEND left_out "${apart}")
                endif()
            endforeach()
            list(JOIN left_out ":" left_out)
            quoted(name "${suite}")
            if(left_out STREQUAL "")
                quoted(filter "--gtest_filter=${suite}.*")
            else()
                quoted(filter "--gtest_filter=${suite}.*-${left_out}")
            endif()
            # Skipped when a case skipped and none failed (the program's
            # main then ends with 77).
            add_entry("${suite}" "${name}" "${filter}")
        endif()
    elseif(NOT suite STREQUAL "")
        string(STRIP "${line}" case)
        if(suite IN_LIST ISOLATE OR "${suite}.${case}" IN_LIST APART)
            list(APPEND found_apart "${suite}.${case}")
            quoted(name "${suite}.${case}")
            quoted(filter "--gtest_filter=${suite}.${case}")
            add_entry("${suite}" "${name}" "${filter}")
        endif()
    endif()
endforeach()
# A case named apart that the program does not have (renamed, say) would
# quietly run nowhere.
foreach(apart IN LISTS APART)
    if(NOT apart IN_LIST found_apart)
        file(REMOVE "${CTEST_FILE}")
        message(FATAL_ERROR "${TEST_EXECUTABLE} has no case ${apart} to run apart")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${entries}")
