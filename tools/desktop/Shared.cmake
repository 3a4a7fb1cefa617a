# What the scripts writing the desktop's files share.
#
# RELEASE_DATE (YYYY-MM-DD): the day of the source tree's last commit;
# outside a git checkout (a release tarball), SOURCE_DATE_EPOCH's day when
# that is set, else today (string(TIMESTAMP) reads SOURCE_DATE_EPOCH itself).
# Needs SOURCE_DIR.
set(RELEASE_DATE "")
find_program(RELEASE_DATE_GIT git)
if(RELEASE_DATE_GIT AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(
        COMMAND "${RELEASE_DATE_GIT}" -C "${SOURCE_DIR}" log -1 --format=%cd --date=format:%Y-%m-%d
        OUTPUT_VARIABLE RELEASE_DATE
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
endif()
if(NOT RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
endif()

# Writes the text to the file, leaving a file that already holds it as it
# is (so that nothing depending on it is made again).
function(write_if_changed file text)
    set(old "")
    if(EXISTS "${file}")
        file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${file}" "${text}")
    endif()
endfunction()
