// Free lists by size class, one set per thread, so no lock is needed and a block never moves
// between threads' lists.
#include "platform/core/routine_memory.h"

#include <algorithm>
#include <new>
#include <vector>

namespace engine::routine_memory {

namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;          // blocks up to 4 KiB are kept; larger ones are not
constexpr std::size_t kKeptPerClass = 256;    // more than a level ever has alive at once

std::size_t ClassOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes; }

// False once the thread's lists are gone (the thread is ending): blocks freed after that go
// straight back to the heap.
thread_local bool listsAlive = false;

struct FreeLists {
    std::vector<void*> lists[kClasses + 1];
    std::size_t taken[kClasses + 1] = {};  // blocks of each size handed out and not yet back
    FreeLists() { listsAlive = true; }
    ~FreeLists() {
        listsAlive = false;
        for (std::vector<void*>& list : lists) {
            for (void* block : list) ::operator delete(block);
        }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

// A size that has run out gets at least 16 KiB of blocks, and as many again as are out, as a
// vector grows: the number of routines alive creeps up over a level, and each new high would
// otherwise take a block from the heap in the middle of play.
constexpr std::size_t kGrowBytes = 16 * 1024;

void Grow(FreeLists& lists, std::size_t size) {
    std::vector<void*>& list = lists.lists[size];
    list.reserve(kKeptPerClass);
    const std::size_t batch = kGrowBytes / (size * kClassBytes);
    const std::size_t more = std::clamp<std::size_t>(std::max(lists.taken[size], batch), 1, kKeptPerClass);
    list.push_back(::operator new(size * kClassBytes));
    try {
        for (std::size_t i = 1; i < more; ++i) list.push_back(::operator new(size * kClassBytes));
    } catch (const std::bad_alloc&) {
        // The spares are only ahead of need: one block is enough to go on.
    }
}

}  // namespace

void* Take(std::size_t bytes) {
    const std::size_t size = ClassOf(bytes);
    if (size == 0 || size > kClasses) return ::operator new(bytes);
    FreeLists& lists = Lists();
    std::vector<void*>& list = lists.lists[size];
    if (list.empty()) Grow(lists, size);
    void* block = list.back();
    list.pop_back();
    ++lists.taken[size];
    return block;
}

void Give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t size = ClassOf(bytes);
    if (size == 0 || size > kClasses || !listsAlive) {
        ::operator delete(block);
        return;
    }
    FreeLists& lists = Lists();
    // A block started on another thread counts against none of this thread's sizes.
    if (lists.taken[size] > 0) --lists.taken[size];
    std::vector<void*>& list = lists.lists[size];
    if (list.size() >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    if (list.capacity() == 0) {
        try {
            list.reserve(kKeptPerClass);
        } catch (...) {
            ::operator delete(block);
            return;
        }
    }
    list.push_back(block);
}

}  // namespace engine::routine_memory
