# sortomatica_libraries_first(<target>): names the C and C++ libraries first
# among the libraries the program <target> links: the dynamic loader looks
# each symbol up in that order for every library it loads, and most are
# theirs (a tenth of the loader's work at the start).
#
# Only where that is safe: on Linux, not under the sanitizers (whose run-time
# library must come first), where the program is built on glibc with
# libstdc++ as the C++ library the compiler takes with the build's flags (a
# compile with those flags sees both libraries' own macros; with libc++, say,
# libstdc++ would be linked beside it as a second C++ library), and where the
# linker takes the order as given.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

function(sortomatica_libraries_first target)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR SORTOMATICA_SANITIZE OR
            "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
        return()
    endif()
    check_cxx_source_compiles([=[
        #include <cstddef>
        #if !defined(__GLIBC__) || !defined(__GLIBCXX__)
        #error "not glibc with libstdc++"
        #endif
        int main() { return 0; }
        ]=] SORTOMATICA_GLIBC_WITH_LIBSTDCXX)
    if(NOT SORTOMATICA_GLIBC_WITH_LIBSTDCXX)
        return()
    endif()
    set(libraries_first
        "LINKER:--push-state,--no-as-needed,-l:libc.so.6,-lstdc++,-l:libm.so.6,--pop-state")
    check_linker_flag(CXX "${libraries_first}" SORTOMATICA_LIBRARIES_FIRST)
    if(SORTOMATICA_LIBRARIES_FIRST)
        target_link_options(${target} PRIVATE "${libraries_first}")
    endif()
endfunction()
