// The counting operator new and the counting malloc family of the benchmark binary; the rest of
// the program allocates through them unchanged. Both take the memory from the C library's own
// allocator (its __libc_ entry points), so an operator new is not counted again as a malloc.
#include "allocation_count.h"

#include <cerrno>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

// Plain counters with static storage in the program itself: counting allocates nothing and
// needs nothing set up, since the C library allocates before main and on threads it starts.
std::atomic<long long> allocations{0};
thread_local long long thisThreadsAllocations = 0;
std::atomic<long long> cAllocations{0};
thread_local long long thisThreadsCAllocations = 0;

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++thisThreadsAllocations;
}

void CountC() {
    cAllocations.fetch_add(1, std::memory_order_relaxed);
    ++thisThreadsCAllocations;
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    if (void* p = __libc_memalign(static_cast<std::size_t>(align), size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The C library's allocation entry points, counted; free and malloc_usable_size stay the C
// library's, which take this memory as their own.
extern "C" {
void* malloc(std::size_t size) {
    CountC();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    CountC();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    CountC();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    CountC();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountC();
    return __libc_memalign(alignment, size);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    CountC();
    return __libc_realloc(p, bytes);
}
void* valloc(std::size_t size) {
    CountC();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    CountC();
    return __libc_pvalloc(size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // The C library's own checks: a power of two that is a multiple of a pointer's size.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) return EINVAL;
    CountC();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace bench_support {

long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }
long long AllocationCountOnThisThread() { return thisThreadsAllocations; }
long long CAllocationCount() { return cAllocations.load(std::memory_order_relaxed); }
long long CAllocationCountOnThisThread() { return thisThreadsCAllocations; }

}  // namespace bench_support

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
