#include "CountingAllocator.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Only the thread that started counting counts, and never inside a report.
thread_local bool tCounting = false;
thread_local uint64_t tCount = 0;
thread_local bool tReporting = false;

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

#include <sanitizer/common_interface_defs.h>

// The sanitizer's allocator calls these on every allocation and release
// (declared here: not every compiler ships the header that has them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

// How many of the counted allocations say where they came from.
constexpr uint64_t kShown = 3;

void Counted(const volatile void*, size_t size) {
    if (!tCounting || tReporting) {
        return;
    }
    tReporting = true;
    if (++tCount <= kShown) {
        std::fprintf(stderr, "counted allocation %llu (%zu bytes) made at:\n",
                     static_cast<unsigned long long>(tCount), size);
        __sanitizer_print_stack_trace();
    }
    tReporting = false;
}

// Releases are not counted, but the sanitizer takes its hooks only in pairs.
void Released(const volatile void*) {}

// Installed before main, once for the program.
const int gInstalled = __sanitizer_install_malloc_and_free_hooks(Counted, Released);

}  // namespace

bool counting_allocator::Counts() {
    return gInstalled != 0;
}

#else

// The C library's own allocator, under the names it keeps for programs that
// replace it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

inline void Count() {
    if (tCounting && !tReporting) {
        ++tCount;
    }
}

void* NewOrThrow(size_t size) {
    Count();
    if (void* p = __libc_malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AlignedNewOrThrow(size_t size, std::align_val_t alignment) {
    Count();
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return 12;  // ENOMEM
    }
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

void* operator new(size_t size) {
    return NewOrThrow(size);
}
void* operator new[](size_t size) {
    return NewOrThrow(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return AlignedNewOrThrow(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AlignedNewOrThrow(size, alignment);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    __libc_free(p);
}

bool counting_allocator::Counts() {
    return true;
}

#endif

void counting_allocator::Start() {
    tCount = 0;
    tCounting = true;
}

uint64_t counting_allocator::Stop() {
    tCounting = false;
    return tCount;
}
