# Makes the folders of the tests' own environment (see SORTOMATICA_TEST_ENV
# in tests/CMakeLists.txt) where they are missing: a home, the XDG folders
# and a temporary folder, all inside the build tree. The runtime folder is
# the owner's alone (0700), as a desktop session's runtime folder is. What earlier runs left in them stays.
#
#   cmake -DROOT=<folder> -DFOLDERS=<name>,... -DRUNTIME=<one of the names>
#         -P TestEnvironment.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT FOLDERS OR NOT RUNTIME)
    message(FATAL_ERROR "TestEnvironment.cmake: ROOT, FOLDERS and RUNTIME are needed")
endif()
string(REPLACE "," ";" FOLDERS "${FOLDERS}")
list(TRANSFORM FOLDERS PREPEND "${ROOT}/")
file(MAKE_DIRECTORY ${FOLDERS})
file(CHMOD ${ROOT}/${RUNTIME} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
