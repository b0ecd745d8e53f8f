// Keeps the store's background threads off the core the store's own thread (the frame's
// thread) runs on.
//
// A background thread woken by its timer or by the disk is placed by the kernel on the core it
// last ran on, and a thread of the idle class or a batch thread still gets a core it shares
// with the frame's thread at the scheduler's tick, often for a millisecond or more of a
// checkpoint's work. The store's thread notes its core at each commit (StoreCore::Note, a
// single relaxed store); each background thread, when it wakes, leaves that core to the
// others it may use (StayOffCore), so the kernel puts its work elsewhere. Where the thread may
// use only that one core, it stays. Linux only; elsewhere nothing happens.
#pragma once

#include <atomic>
#include <memory>

namespace engine {

class StoreCore {
public:
    // On the store's thread.
    void Note();
    // The core last noted, -1 before any.
    int Last() const { return core_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> core_{-1};
};

// One per background thread, made on that thread: the cores it may use then, minus the store's.
class StayOffCore {
public:
    StayOffCore();
    ~StayOffCore();
    StayOffCore(const StayOffCore&) = delete;
    StayOffCore& operator=(const StayOffCore&) = delete;

    // Moves the calling thread (when thread is 0) or the thread with that id onto every core
    // it was allowed but the given one; a call with the core already kept off costs nothing.
    void Keep(int core, long thread = 0);

private:
    struct Cores;
    std::unique_ptr<Cores> allowed_;
    int keptOff_ = -1;
};

// The calling thread's id, as StayOffCore::Keep takes it.
long CurrentThreadId();
// The core the calling thread runs on now, -1 where that cannot be told.
int CurrentCore();

}  // namespace engine
