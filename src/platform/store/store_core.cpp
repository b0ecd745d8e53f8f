// The store's background threads kept off the store thread's core.
#include "platform/store/store_core.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__linux__)

// Records the core of the store's thread and narrows the affinity of other threads so that they
// run elsewhere. StayOffCore reads the allowed cores once, when made, and Keep builds each mask
// from that first set, so a core left out earlier returns when the store's thread moves.
struct StayOffCore::Cores {
    cpu_set_t set;
    int count = 0;
};

int CurrentCore() { return ::sched_getcpu(); }

void StoreCore::Note() {
    const int core = CurrentCore();
    // Stores only a change, so the cache line shared with readers is not written at each commit.
    if (core >= 0 && core != core_.load(std::memory_order_relaxed)) {
        core_.store(core, std::memory_order_relaxed);
    }
}

StayOffCore::StayOffCore() : allowed_(std::make_unique<Cores>()) {
    CPU_ZERO(&allowed_->set);
    if (::sched_getaffinity(0, sizeof(allowed_->set), &allowed_->set) == 0) {
        allowed_->count = CPU_COUNT(&allowed_->set);
    }
}

StayOffCore::~StayOffCore() = default;

void StayOffCore::Keep(int core, long thread) {
    if (core < 0 || core >= CPU_SETSIZE || core == keptOff_) return;
    // Removing the only core would leave an empty mask. A failed affinity read leaves the count at
    // 0 and stops here too.
    if (!CPU_ISSET(core, &allowed_->set) || allowed_->count < 2) return;
    cpu_set_t others = allowed_->set;
    CPU_CLR(core, &others);
    if (::sched_setaffinity(static_cast<pid_t>(thread), sizeof(others), &others) == 0) keptOff_ = core;
}

long CurrentThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

#else

struct StayOffCore::Cores {};
int CurrentCore() { return -1; }
void StoreCore::Note() {}
StayOffCore::StayOffCore() = default;
StayOffCore::~StayOffCore() = default;
void StayOffCore::Keep(int, long) {}
long CurrentThreadId() { return 0; }

#endif

}  // namespace engine
