// The routines' memory: blocks handed out are distinct and whole, a size that runs out grows
// by a batch, and blocks given back are handed out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/routine_memory.h"

namespace rm = engine::routine_memory;

namespace {

// Sizes in the kept classes (one block, a few, the largest kept) and one too large to keep.
constexpr std::size_t kSizes[] = {1, 64, 65, 192, 1000, 4096, 5000};

TEST(RoutineMemory, BlocksAreDistinctAlignedAndWholePastSeveralGrowths) {
    for (const std::size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        // More than any first batch of this size, so the size grows more than once.
        constexpr int kCount = 600;
        std::vector<void*> blocks;
        std::set<void*> seen;
        for (int i = 0; i < kCount; ++i) {
            void* block = rm::Take(bytes);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
            std::memset(block, i & 0xff, bytes);
            EXPECT_TRUE(seen.insert(block).second) << "block handed out twice";
            blocks.push_back(block);
        }
        // Each still holds what was written into it: no two overlap.
        for (int i = 0; i < kCount; ++i) {
            const auto* bytesOf = static_cast<const unsigned char*>(blocks[static_cast<size_t>(i)]);
            EXPECT_EQ(bytesOf[0], i & 0xff);
            EXPECT_EQ(bytesOf[bytes - 1], i & 0xff);
        }
        for (void* block : blocks) rm::Give(block, bytes);
    }
}

TEST(RoutineMemory, AGivenBlockIsHandedOutAgainForItsSize) {
    for (const std::size_t bytes : {std::size_t{100}, std::size_t{2048}}) {
        SCOPED_TRACE(bytes);
        void* first = rm::Take(bytes);
        rm::Give(first, bytes);
        void* again = rm::Take(bytes);
        EXPECT_EQ(again, first);
        rm::Give(again, bytes);
    }
    rm::Give(nullptr, 64);  // nothing to give back is fine
}

}  // namespace
