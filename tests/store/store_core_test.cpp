// The store's background threads leave the store thread's core: the thread named is moved off
// that core onto all the others it had, the calling thread when none is named, and nothing
// moves for a core that is not among its cores.
#include <gtest/gtest.h>

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/store/store_core.h"

namespace {

cpu_set_t CoresOf(long thread) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(static_cast<pid_t>(thread), sizeof(cores), &cores);
    return cores;
}

bool Same(const cpu_set_t& a, const cpu_set_t& b) { return CPU_EQUAL(&a, &b); }
bool Has(const cpu_set_t& cores, int core) { return CPU_ISSET(core, &cores); }

TEST(StoreCore, NotesTheCoreOfTheThreadThatWrites) {
    engine::StoreCore core;
    EXPECT_EQ(core.Last(), -1);
    core.Note();
    EXPECT_GE(core.Last(), 0);
    EXPECT_TRUE(Has(CoresOf(0), core.Last()));
}

TEST(StayOffCore, MovesOnlyTheThreadItIsToldOf) {
    const cpu_set_t start = CoresOf(0);
    if (CPU_COUNT(&start) < 2) GTEST_SKIP() << "one core: nothing to move to";
    int avoided = 0;
    while (!CPU_ISSET(avoided, &start)) ++avoided;

    // Another thread, named by its id: it leaves the core, this thread does not.
    long other = 0;
    cpu_set_t otherAfter;
    {
        std::mutex mutex;
        std::condition_variable moved;
        bool done = false;
        std::thread helper([&] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                other = engine::CurrentThreadId();
            }
            moved.notify_all();
            std::unique_lock<std::mutex> lock(mutex);
            moved.wait(lock, [&] { return done; });
            otherAfter = CoresOf(0);
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            moved.wait(lock, [&] { return other != 0; });
        }
        engine::StayOffCore forHelper;
        forHelper.Keep(avoided, other);
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        moved.notify_all();
        helper.join();
    }
    EXPECT_FALSE(CPU_ISSET(avoided, &otherAfter));
    EXPECT_EQ(CPU_COUNT(&otherAfter), CPU_COUNT(&start) - 1);
    EXPECT_TRUE(Same(CoresOf(0), start));

    // The calling thread, on a thread of its own so that the test's thread keeps its cores.
    std::thread self([&] {
        engine::StayOffCore stayOff;
        stayOff.Keep(avoided);
        const cpu_set_t after = CoresOf(0);
        EXPECT_FALSE(CPU_ISSET(avoided, &after));
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (core != avoided) {
                EXPECT_EQ(Has(after, core), Has(start, core)) << core;
            }
        }
        // A core the thread never had, and none at all, leave it where it is.
        stayOff.Keep(-1);
        stayOff.Keep(CPU_SETSIZE);
        EXPECT_TRUE(Same(CoresOf(0), after));
    });
    self.join();
}

}  // namespace
