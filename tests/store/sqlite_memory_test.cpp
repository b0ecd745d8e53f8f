// SQLite's allocator: sizes, growing and shrinking with the contents kept, blocks reused by
// size, large blocks, and SQLite itself running on it from several threads.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_memory.h"
#include "platform/store/sqlite_setup.h"

namespace {

// The first two tests call the allocator's function table directly, with no SQLite in between, to
// check sizes, contents after a resize and reuse of freed blocks. The last test goes through
// PrepareSqliteForStore and then sqlite3_malloc and SQL, so it shows that the same allocator
// serves the library. Its threads share the allocator but no database, and their totals are read
// only after they have been joined.
const sqlite3_mem_methods& Methods() { return engine::SqliteMemoryMethods(); }

TEST(SqliteMemory, BlocksHoldAtLeastTheirSizeAndKeepContentsWhenResized) {
    struct Case {
        int from;
        int to;
    };
    // Within a class, across classes, from kept to heap-sized and back, shrinking.
    const Case cases[] = {{1, 16}, {10, 17}, {100, 1000}, {1000, 5000}, {5000, 20000}, {20000, 40}, {600, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto* p = static_cast<unsigned char*>(Methods().xMalloc(c.from));
        ASSERT_NE(p, nullptr);
        EXPECT_GE(Methods().xSize(p), c.from);
        EXPECT_EQ(Methods().xRoundup(c.from) >= c.from, true);
        // The pattern changes from byte to byte and repeats only after 256, so contents copied to
        // a wrong offset show up in the comparison below.
        for (int i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7);
        auto* q = static_cast<unsigned char*>(Methods().xRealloc(p, c.to));
        ASSERT_NE(q, nullptr);
        EXPECT_GE(Methods().xSize(q), c.to);
        // Only the smaller size survives a resize: 20000 -> 40 compares 40 bytes, 1 -> 16 just
        // one. From here on only q is valid, since xRealloc may have moved the block.
        for (int i = 0; i < std::min(c.from, c.to); ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
        std::memset(q, 0xab, static_cast<std::size_t>(c.to));  // the whole size is usable
        Methods().xFree(q);
    }
    EXPECT_EQ(Methods().xMalloc(0), nullptr);
    Methods().xFree(nullptr);
    EXPECT_EQ(Methods().xSize(nullptr), 0);
}

TEST(SqliteMemory, FreedSmallBlocksAreHandedOutAgainAndLargeOnesAreNotKept) {
    void* small = Methods().xMalloc(40);
    Methods().xFree(small);
    // Nothing is allocated between the free and this call, so the block just given back is the one
    // expected.
    void* again = Methods().xMalloc(60);  // the same class of 64 bytes
    EXPECT_EQ(again, small);
    EXPECT_EQ(Methods().xSize(again), 64);
    Methods().xFree(again);

    void* large = Methods().xMalloc(static_cast<int>(engine::kLargestKeptBlock) + 1);
    // One byte past the limit reports its exact size, where a block from a class would report the
    // rounded one.
    EXPECT_EQ(Methods().xSize(large), static_cast<int>(engine::kLargestKeptBlock) + 1);
    Methods().xFree(large);
}

TEST(SqliteMemory, SqliteRunsOnItFromSeveralThreads) {
    // SQLite accepts a new allocator only before it is initialised, so this comes ahead of the
    // SQLite calls below.
    engine::PrepareSqliteForStore();
    // SQLite allocates through it: a block comes rounded up to its class.
    void* block = sqlite3_malloc(40);
    EXPECT_EQ(sqlite3_msize(block), 64u);
    sqlite3_free(block);
    std::vector<std::thread> threads;
    // Sized before the threads start: each writes only its own element and the vector never moves,
    // so no lock is needed.
    std::vector<std::string> totals(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &totals] {
            sqlite3* db = nullptr;
            // Each ":memory:" connection is a database of its own. A failed ASSERT leaves only
            // this lambda, and the thread's total then stays empty and fails the final comparison.
            ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
            sqlite3_exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr);
            for (int i = 0; i < 300; ++i) {
                // Each of the 50 keys is written six times with lengths between 0 and 2999, so
                // blocks of many sizes are taken and released.
                const std::string sql = "INSERT OR REPLACE INTO t VALUES ('k" + std::to_string(i % 50) + "', '" +
                                        std::string(static_cast<std::size_t>(i * 13 % 3000), 'x') + "')";
                ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
            sqlite3_stmt* sum = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*), sum(length(v)) FROM t", -1, &sum, nullptr);
            ASSERT_EQ(sqlite3_step(sum), SQLITE_ROW);
            totals[static_cast<std::size_t>(t)] = std::to_string(sqlite3_column_int(sum, 0)) + " " +
                                                   std::to_string(sqlite3_column_int64(sum, 1));
            sqlite3_finalize(sum);
            sqlite3_close(db);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The last 50 writes, one per key: i from 250 to 299.
    long long expected = 0;
    // For i = 250 the length is 3250 % 3000 = 250, for i = 299 it is 887; the sum is 28425.
    for (int i = 250; i < 300; ++i) expected += i * 13 % 3000;
    for (const std::string& total : totals) EXPECT_EQ(total, "50 " + std::to_string(expected));
}

}  // namespace
