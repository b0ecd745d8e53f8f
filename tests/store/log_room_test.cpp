// The room the store's log is given as it opens: a store killed with that room in its log, on
// a fresh log and on one started over (its new frames over the old ones, then the room's zeros),
// opens again with every value it had written, and goes on keeping new ones.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/wal_checkpointer.h"
#include "support/temp_store.h"

namespace {

struct TextEntry {
    std::string key;
    std::string value;
};

std::vector<TextEntry> Texts() {
    return {{"GunsInfo", R"({"AllGuns":[{"type":"colt","defaultAmmo":"40","state":"open"}]})"},
            {"Username", "پرنده"},
            {"CurrentLevel", "3:14"},
            {"Emptied", ""}};
}

// What the child tells through its pipe before it is killed.
enum class ChildReport : char { kRoomMade = 'r', kNoRoom = 'n', kFailed = 'f' };

// In a child process: opens the store, writes every value (after `restarts` log restarts), tells
// whether the log had its room, and kills itself with the store open.
[[noreturn]] void WriteAndDie(const std::filesystem::path& folder, int restarts, int pipe) {
    const auto tell = [pipe](ChildReport report) {
        const char byte = static_cast<char>(report);
        (void)!::write(pipe, &byte, 1);
        ::raise(SIGKILL);
        ::_exit(1);
    };
    engine::StoreOpening opening = engine::KeyValueStore::Open(folder, std::chrono::milliseconds(5));
    if (!opening.store) tell(ChildReport::kFailed);
    engine::KeyValueStore& store = *opening.store;
    for (int round = 0; round < restarts; ++round) {
        // Past the size from which the log starts over, then the quiet spell (bounded).
        for (int i = 0; i <= engine::WalCheckpointer::kRestartPages; ++i) store.WriteInt("KilledPigeon", i);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (store.LogRestarts() <= static_cast<unsigned long long>(round) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (store.LogRestarts() <= static_cast<unsigned long long>(round)) tell(ChildReport::kFailed);
    }
    bool kept = true;
    for (const TextEntry& entry : Texts()) kept = store.WriteText(entry.key, "old-" + entry.value) && kept;
    for (const TextEntry& entry : Texts()) kept = store.WriteText(entry.key, entry.value) && kept;
    kept = store.WriteInt("KilledCrow", INT32_MIN) && store.WriteInt("PlayerCoin", 1250) && kept;
    kept = store.WriteText("Removed", "soon gone") && store.Remove("Removed") && kept;
    if (!kept) tell(ChildReport::kFailed);
    const std::uintmax_t logBytes = std::filesystem::file_size(store.file().string() + "-wal");
    tell(logBytes >= static_cast<std::uintmax_t>(engine::WalCheckpointer::kLogRoomBytes) ? ChildReport::kRoomMade
                                                                                       : ChildReport::kNoRoom);
    ::_exit(1);
}

void ExpectEveryValue(engine::KeyValueStore& store, int restarts) {
    for (const TextEntry& entry : Texts()) {
        EXPECT_EQ(store.ReadText(entry.key), std::optional<std::string>(entry.value)) << entry.key;
    }
    EXPECT_EQ(store.ReadInt("KilledCrow"), INT32_MIN);
    EXPECT_EQ(store.ReadInt("PlayerCoin"), 1250);
    EXPECT_EQ(store.ReadText("Removed"), std::nullopt);
    EXPECT_EQ(store.ReadInt("KilledPigeon"),
              restarts > 0 ? std::optional<std::int32_t>(engine::WalCheckpointer::kRestartPages) : std::nullopt);
}

TEST(LogRoom, AStoreKilledWithRoomInItsLogOpensAgainWithEveryValue) {
    struct Case {
        const char* name;
        int restarts;
    };
    const Case cases[] = {{"fresh log", 0}, {"log started over", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = testing_support::MakeTempFolder();
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            WriteAndDie(folder, c.restarts, pipe[1]);
        }
        ::close(pipe[1]);
        char report = 0;
        const bool told = ::read(pipe[0], &report, 1) == 1;
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(told);
        ASSERT_NE(static_cast<ChildReport>(report), ChildReport::kFailed);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (static_cast<ChildReport>(report) == ChildReport::kNoRoom) {
            std::filesystem::remove_all(folder);
            GTEST_SKIP() << "the temporary folder's file system gets no room made in the log";
        }
        // The log as the kill left it: the frames, then the room.
        EXPECT_GE(std::filesystem::file_size(folder / (std::string(engine::KeyValueStore::kFileName) + "-wal")),
                  static_cast<std::uintmax_t>(engine::WalCheckpointer::kLogRoomBytes));
        {
            engine::StoreOpening reopened = engine::KeyValueStore::Open(folder);
            ASSERT_TRUE(reopened.store) << reopened.error;
            ExpectEveryValue(*reopened.store, c.restarts);
            ASSERT_TRUE(reopened.store->WriteText("AfterTheKill", "kept"));
        }
        {
            engine::StoreOpening again = engine::KeyValueStore::Open(folder);
            ASSERT_TRUE(again.store) << again.error;
            ExpectEveryValue(*again.store, c.restarts);
            EXPECT_EQ(again.store->ReadText("AfterTheKill"), std::optional<std::string>("kept"));
        }
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
