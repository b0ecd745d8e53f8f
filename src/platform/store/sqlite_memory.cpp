// Free lists by size class in front of the C library's allocator.
#include "platform/store/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// Each block starts with a header naming its class, so that its size is known without asking
// the heap; 16 bytes keep the caller's part aligned as the heap's own blocks are.
constexpr std::size_t kHeader = 16;
constexpr int kClasses = 7;  // 16, 32, ... 1024 bytes
// One past the last class, so it must never index lists; Allocate and Free test for it first.
constexpr int kHeapClass = kClasses;
// Ties the class count to the header's limit: 16 << 6 is 1024. Changing one without the other
// stops the build.
static_assert(std::size_t{16} << (kClasses - 1) == kLargestKeptBlock);

struct alignas(16) Header {
    std::size_t sizeClass;  // kHeapClass for a block of the heap's own size
    std::size_t size;       // what the caller may use
};
static_assert(sizeof(Header) == kHeader);

// Lies over the header of a freed block, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    int kept = 0;
};

std::mutex listsMutex;
std::array<SizeClass, kClasses> lists;

// The smallest class that holds the size: 100 passes 16, 32 and 64 and lands in class 3 (128
// bytes); 1025 gives kHeapClass.
int ClassOf(std::size_t size) {
    std::size_t capacity = 16;
    for (int c = 0; c < kClasses; ++c, capacity <<= 1) {
        if (size <= capacity) return c;
    }
    return kHeapClass;
}

std::size_t CapacityOf(int sizeClass) { return std::size_t{16} << sizeClass; }

Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader); }

void* Allocate(int size) {
    if (size <= 0) return nullptr;
    const std::size_t wanted = static_cast<std::size_t>(size);
    const int sizeClass = ClassOf(wanted);
    Header* header = nullptr;
    if (sizeClass != kHeapClass) {
        // Held only while a block is unlinked; malloc below runs outside the lock.
        const std::lock_guard<std::mutex> lock(listsMutex);
        SizeClass& list = lists[static_cast<std::size_t>(sizeClass)];
        if (FreeBlock* block = list.free) {
            list.free = block->next;
            --list.kept;
            header = reinterpret_cast<Header*>(block);
        }
    }
    const std::size_t usable = sizeClass == kHeapClass ? wanted : CapacityOf(sizeClass);
    if (!header) {
        header = static_cast<Header*>(std::malloc(kHeader + usable));
        if (!header) return nullptr;
    }
    // Written for reused blocks too: while on the list, their header was overwritten by the link.
    header->sizeClass = static_cast<std::size_t>(sizeClass);
    header->size = usable;
    return reinterpret_cast<char*>(header) + kHeader;
}

void Free(void* p) {
    if (!p) return;
    Header* header = HeaderOf(p);
    // Read before the block is put on a list, since the link then overwrites it.
    const std::size_t sizeClass = header->sizeClass;
    if (sizeClass != kHeapClass) {
        const std::lock_guard<std::mutex> lock(listsMutex);
        SizeClass& list = lists[sizeClass];
        // A full list lets the block fall through to free(), after the lock is released.
        if (list.kept < kKeptPerSize) {
            auto* block = reinterpret_cast<FreeBlock*>(header);
            block->next = list.free;
            list.free = block;
            ++list.kept;
            return;
        }
    }
    std::free(header);
}

int Size(void* p) { return p ? static_cast<int>(HeaderOf(p)->size) : 0; }

// A kept block stays in place while the new size fits its class, so 512 bytes cut to 20 do not
// move. Heap to heap goes through realloc. The rest, such as 100 to 200 or 2000 to 100, is
// allocated anew, copied and freed.
void* Reallocate(void* p, int size) {
    if (!p) return Allocate(size);
    if (size <= 0) {
        Free(p);
        return nullptr;
    }
    const std::size_t wanted = static_cast<std::size_t>(size);
    Header* header = HeaderOf(p);
    if (header->sizeClass != kHeapClass) {
        if (wanted <= header->size) return p;
    } else if (ClassOf(wanted) == kHeapClass) {
        auto* grown = static_cast<Header*>(std::realloc(header, kHeader + wanted));
        // A failed realloc leaves the old block valid, and it stays the caller's.
        if (!grown) return nullptr;
        grown->size = wanted;
        return reinterpret_cast<char*>(grown) + kHeader;
    }
    void* moved = Allocate(size);
    if (!moved) return nullptr;  // the old block stays the caller's, as SQLite expects
    // The smaller of both sizes: growing must not read past the old block, shrinking must not
    // write past the new one.
    std::memcpy(moved, p, std::min(wanted, HeaderOf(p)->size));
    Free(p);
    return moved;
}

// Must agree with Allocate, as SQLite expects the size it will really get: 100 gives 128. Above
// the classes it is the next multiple of 8, so 1030 gives 1032.
int Roundup(int size) {
    const int sizeClass = ClassOf(static_cast<std::size_t>(size > 0 ? size : 1));
    return sizeClass == kHeapClass ? (size + 7) & ~7 : static_cast<int>(CapacityOf(sizeClass));
}

int Init(void*) { return SQLITE_OK; }
// Kept blocks stay on their lists through a shutdown and serve the next start.
void Shutdown(void*) {}

}  // namespace

const sqlite3_mem_methods& SqliteMemoryMethods() {
    static const sqlite3_mem_methods methods = {&Allocate, &Free, &Reallocate, &Size, &Roundup,
                                                &Init, &Shutdown, nullptr};
    return methods;
}

}  // namespace engine
