#!/usr/bin/env bash
# The C and C++ libraries are named first only where that is safe: a small
# program linked with the game's rule (tools/LibrariesFirst.cmake) by the
# build's compiler on glibc with libstdc++ needs libc, libstdc++ and libm
# before anything else; built by clang with libc++ it needs libc++ and no
# libstdc++ beside it. The libc++ case is left out (said) where clang or
# libc++ is missing.
#
#   libraries_first_test.sh <source folder> <C++ compiler>
set -u
source_dir="$1"
compiler="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() {
    echo "libraries first: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(LibrariesFirst CXX)
include("$source_dir/tools/LibrariesFirst.cmake")
add_executable(program main.cpp)
target_link_libraries(program PRIVATE m)
sortomatica_libraries_first(program)
CMAKE
cat >"$work/project/main.cpp" <<'CPP'
#include <cmath>
#include <iostream>
#include <string>
int main(int argc, char**) {
    std::cout << std::string(size_t(argc), 'x') << std::sqrt(double(argc)) << "\n";
}
CPP

# Builds the program with a compiler and flags; prints the libraries it
# needs, in order, one a line.
#   needed <case> <compiler> [flags]
needed() {
    local build="$work/$1"
    if ! cmake -S "$work/project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER="$2" "-DCMAKE_CXX_FLAGS=${3:-}" >"$build.log" 2>&1 ||
        ! cmake --build "$build" >>"$build.log" 2>&1; then
        problem "$1: the program did not build:"
        sed 's/^/    /' "$build.log" | tail -n 20 >&2
        return 1
    fi
    readelf -d "$build/program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

libraries=$(needed build "$compiler") || true
first=$(head -n 3 <<<"$libraries" | tr '\n' ' ')
if [ -n "$libraries" ] && [ "$first" != "libc.so.6 libstdc++.so.6 libm.so.6 " ]; then
    problem "the build's compiler: the first libraries needed are $first"
fi

libcxx_probe='#include <cstddef>
#ifndef _LIBCPP_VERSION
#error no libc++
#endif
int main() {}'
if command -v clang++ >/dev/null &&
    clang++ -stdlib=libc++ -x c++ - -o "$work/probe" <<<"$libcxx_probe" 2>/dev/null; then
    libraries=$(needed libcxx clang++ -stdlib=libc++) || true
    if [ -n "$libraries" ]; then
        grep -qx "libc++.so.1" <<<"$libraries" ||
            problem "clang with libc++: no libc++.so.1 among $(echo $libraries)"
        grep -qx "libstdc++.so.6" <<<"$libraries" &&
            problem "clang with libc++: libstdc++.so.6 linked too ($(echo $libraries))"
    fi
else
    echo "libraries first: clang or libc++ missing, the libc++ case left out"
fi

if [ "$failures" -eq 0 ]; then
    echo "libraries first: named first with libstdc++, not linked beside libc++"
fi
[ "$failures" -eq 0 ]
