// The persistent key-value store: text entries and 32-bit integer entries, kept apart so that
// one key can hold one of each, in one SQLite file ("store.db") in the game's data folder.
//
// Every read and write goes to the file at once (no values are cached). The log is written
// ahead (WAL) with synchronous=NORMAL, so a write is one log append and never waits for a disk
// flush; the flushes happen in the background checkpointer's thread. Statements are prepared
// once per store. Secrets are sealed (SecretSealer) before they are written as text.
//
// Use from one thread only (the engine's main thread).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore;
class SecretSealer;
class WalCheckpointer;

// The result of opening a store: the store, or null and a message for the player.
struct StoreOpening {
    std::unique_ptr<KeyValueStore> store;
    std::string error;
};

class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.db";
    static constexpr const char* kKeyFileName = "store.key";
    static constexpr std::chrono::milliseconds kCheckpointInterval{2000};

    // Opens (creating when missing, folders 0700) the store in the folder. A store file that is
    // not a database or fails its integrity check is set aside as "store.db.damaged-<time>"
    // (with its log files), an error is logged, and a fresh store is made. A folder that cannot
    // hold a store gives no store and the reason in StoreOpening::error.
    static StoreOpening Open(const std::filesystem::path& folder,
                             std::chrono::milliseconds checkpointInterval = kCheckpointInterval);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // nullopt when the key holds no entry of that kind (or the read failed, which is logged).
    std::optional<std::string> ReadText(std::string_view key);
    std::optional<std::int32_t> ReadInt(std::string_view key);
    // False when the write failed (logged).
    bool WriteText(std::string_view key, std::string_view value);
    bool WriteInt(std::string_view key, std::int32_t value);
    bool HasText(std::string_view key);
    bool HasInt(std::string_view key);
    // Removes both kinds of entry under the key.
    bool Remove(std::string_view key);

    // A secret kept sealed in the text entry of its key. nullopt when absent, or when the entry
    // cannot be opened (logged as an error, never with the secret). An empty secret is stored
    // as an empty text.
    std::optional<std::string> ReadSecret(std::string_view key);
    bool WriteSecret(std::string_view key, std::string_view secret);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / kFileName; }
    std::filesystem::path keyFile() const { return folder_ / kKeyFileName; }
    // Checkpoint passes the background thread has completed.
    unsigned long long CheckpointPasses() const;

private:
    enum Statement { kReadText, kReadInt, kWriteText, kWriteInt, kRemoveText, kRemoveInt, kCount };

    KeyValueStore(std::filesystem::path folder, sqlite3* connection);
    bool PrepareStatements(std::string* error);
    void ReportBackgroundErrors();
    bool Change(Statement statement, std::string_view key, const std::string_view* text,
                const std::int32_t* number);

    static int OnCommit(void* self, sqlite3* connection, const char* database, int logPages);

    std::filesystem::path folder_;
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statements_[kCount] = {};
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unique_ptr<SecretSealer> sealer_;
};

}  // namespace engine
