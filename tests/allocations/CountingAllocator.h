#pragma once

#include <cstdint>

// Counts the allocations made on one thread between two points: every
// operator new and every C allocation (malloc, calloc, realloc and the
// aligned ones), also those of the libraries underneath. Under the address
// sanitizer it listens to the sanitizer's own allocator, and prints where
// the first few counted allocations came from; elsewhere it stands in for
// the C library's allocator and operator new.
namespace counting_allocator {

// Starts counting the calling thread's allocations from 0.
void Start();
// Stops counting and gives the number counted since Start.
uint64_t Stop();
// Whether this build can count at all.
bool Counts();

}  // namespace counting_allocator
