// Free lists by size class, one set per thread, so no lock is needed and a block never moves
// between threads' lists.
#include "platform/core/routine_memory.h"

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

}  // namespace

void* Take(std::size_t bytes) {
    const std::size_t size = ClassOf(bytes);
    if (size == 0 || size > kClasses) return ::operator new(bytes);
    std::vector<void*>& list = Lists().lists[size];
    if (list.empty()) return ::operator new(size * kClassBytes);
    void* block = list.back();
    list.pop_back();
    return block;
}

void Give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t size = ClassOf(bytes);
    if (size == 0 || size > kClasses || !listsAlive) {
        ::operator delete(block);
        return;
    }
    std::vector<void*>& list = Lists().lists[size];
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
