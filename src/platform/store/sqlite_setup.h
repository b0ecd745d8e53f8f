// Process-wide SQLite settings the store relies on for short writes, made once before SQLite's
// first use (at the store's first open).
//
// The store's connections share SQLite's mutexes with the background threads' connections (the
// write-ahead log's shared-memory lock table above all), which hold them for a few microseconds
// at a time. SQLite's own mutex puts a waiter to sleep at once; waking it can land the frame's
// thread behind a background thread on that thread's core and cost the write a millisecond or
// more. So a wait first spins, briefly, for the holder to let go. Allocation statistics are off,
// so that no allocation takes SQLite's global statistics mutex either. Small blocks SQLite frees
// are kept for its next statement (see sqlite_memory.h), so the frame's writes take nothing from
// the heap.
#pragma once

namespace engine {

// Idempotent. Where SQLite was already in use before (another part of the program opened a
// database first) the settings cannot be changed and SQLite's defaults stay, which only costs
// speed.
void PrepareSqliteForStore();

}  // namespace engine
