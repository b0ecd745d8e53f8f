// SQLite's allocator for this program: small blocks SQLite frees are kept by size and handed out
// again. The SQLite build the game links leaves out SQLite's own per-connection reuse of small
// blocks (its "lookaside"), so without this every statement run takes its cursors, records and
// savepoints from the heap and gives them back; with it a store write in a level's steady state
// takes nothing from the heap.
#pragma once

#include <cstddef>

struct sqlite3_mem_methods;

namespace engine {

// The allocator's entry points, for SQLITE_CONFIG_MALLOC. Safe on any thread.
const sqlite3_mem_methods& SqliteMemoryMethods();

// Blocks up to this size are kept for reuse, at most kKeptPerSize of each size class; larger ones
// come from the heap and go back to it.
constexpr std::size_t kLargestKeptBlock = 1024;
constexpr int kKeptPerSize = 256;

}  // namespace engine
