// Memory for routines: their coroutine frames and the scheduler's records of them (and the
// shared counts of the HTTP client's transfers, as short-lived). A level starts routines all
// the time (a countdown tick each second, one per bird sent up), so the blocks are kept for
// reuse on the thread that freed them rather than given back to the heap: a level in its
// steady state starts routines without allocating.
#pragma once

#include <cstddef>

namespace engine::routine_memory {

// A block of at least `bytes`, aligned as operator new aligns.
void* Take(std::size_t bytes);
// Gives back a block that Take gave for the same size.
void Give(void* block, std::size_t bytes) noexcept;

// An allocator for std::allocate_shared that takes its blocks from the routines' memory.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { Give(block, count * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace engine::routine_memory
