// The save tests' runs of the game: each in a child process of its own (forked from the test,
// which has no other threads then), so that it can be killed at any point or meet a full disk
// without touching the test's own state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"

namespace save_tests {

// What a played run reports through its exit status.
enum class RunResult { won = 0, lost = 1, notStarted = 2, endless = 3, cannotStart = 4, killed = 100 };

struct RunReport {
    RunResult result = RunResult::cannotStart;
    bool writeFailed = false;   // a store write of the run failed
    bool noticeShown = false;   // the message panel told the player the progress cannot be saved
};

struct RunPlan {
    int group = 0;
    int level = 0;
    // After the level: the colt bought and two rounds of ammunition for it, as in the shop.
    bool shop = false;
    engine::StoreOptions store;
    // Only the start: the menu's first frames, no level.
    bool menuOnly = false;
};

// The coins a new save has, the colt's price, its first ammunition and a purchase's rounds.
inline constexpr int kStartCoins = 50;
inline constexpr int kColtPrice = 100;
inline constexpr int kColtAmmo = 30;
inline constexpr int kColtAmmoPrice = 10;
inline constexpr int kRoundsPerPurchase = 10;

// Runs the game (seeded, the player bot playing) on the folder in a child process: start, the
// level, the shop. The store's write hook is in the plan; a hook may end the process.
RunReport PlayInChild(const std::filesystem::path& folder, const RunPlan& plan);

// Bytes a run of the plan writes through the budget VFS with space to spare, on a copy of
// `start` made in `folder`.
std::int64_t BytesWrittenByChild(const std::filesystem::path& folder, const std::filesystem::path& start,
                                 const RunPlan& plan);

// Store writes a run of the plan makes from start to end (a run with a counting hook).
int CountWritePoints(const std::filesystem::path& folder, RunPlan plan);

// What is wrong with the save in the folder, as the next start finds it (opened by the default
// VFS): empty when the invariants hold. `earned` is every coin the save was ever given.
std::vector<std::string> SaveProblems(const std::filesystem::path& folder, int earned);

// The store folder's files as a process killed at this moment leaves them, copied into `to`:
// the log first, then the store file, so that a checkpoint running meanwhile in the store's
// background thread (which only moves logged pages into the store file, or empties the log once
// they are all there) cannot make an image that no crash could leave.
void SnapshotStore(const std::filesystem::path& folder, const std::filesystem::path& to);

// A new temporary folder, in /dev/shm when there is one (removed by the caller).
std::filesystem::path MakeFastTempFolder();

// Copies the files of one store folder into a new one.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace save_tests
