// The persistent key-value store: text entries and 32-bit integer entries, kept apart so that
// one key can hold one of each, in one SQLite file ("store.db") in the game's data folder.
//
// Every write goes to the file at once. Reads are served from a write-through cache inside the
// store: this process is the store's only writer, so a value read or written once is what the
// file holds until this store writes it again. The cache only ever holds what the file holds:
// a value enters it when its read or write succeeded, a failed write forgets the whole cache,
// and so does a rolled-back group, so nothing whose write failed or was undone is ever read. The log is written
// ahead (WAL) with synchronous=NORMAL, so a write is one log append and never waits for a disk
// flush; the flushes happen in the background checkpointer's thread. Statements are prepared
// once per store. Secrets are sealed (SecretSealer) before they are written as text.
//
// Writes that belong together form a group (Begin ... Commit, nestable, SQLite savepoints):
// reads inside see the group's writes, and the file holds either all of them or none. Once a
// write fails, every further write of the open groups is refused without reaching the file
// and the outermost Commit rolls the whole group back and reports false. A failed write is
// also kept as a notice for the player (TakeWriteFailureNotice), given out once per run.
//
// A last good copy of the store ("store.last-good.db") is made in the background on request
// (SQLite's online backup, checked before it replaces the previous copy); a damaged or empty
// store file found at open is set aside and that copy restored.
//
// Use from one thread only (the engine's main thread).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore;
class LastGoodCopier;
class SecretSealer;
class WalCheckpointer;

struct StoreOptions {
    std::chrono::milliseconds checkpointInterval{2000};
    // The SQLite VFS every connection of the store goes through; empty for SQLite's default.
    std::string vfs;
    // Called before each write and each commit reaches SQLite, on the store's thread. Crash
    // tests end the process here to show that a stop at any write leaves a consistent save.
    std::function<void()> beforeWrite;
};

// The result of opening a store: the store, or null and a message for the player.
struct StoreOpening {
    std::unique_ptr<KeyValueStore> store;
    std::string error;
};

class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.db";
    static constexpr const char* kKeyFileName = "store.key";
    static constexpr const char* kLastGoodFileName = "store.last-good.db";
    static constexpr std::chrono::milliseconds kCheckpointInterval{2000};

    // Opens (creating when missing, folders 0700) the store in the folder. A store file that is
    // empty, not a database or fails its integrity check is set aside as
    // "store.db.damaged-<time>" (with its log files), an error is logged, and the last good copy
    // is restored (or, without one, a fresh store is made). A folder that cannot hold a store,
    // or store files without write permission (left as they are), give no store and the reason
    // in StoreOpening::error.
    static StoreOpening Open(const std::filesystem::path& folder, const StoreOptions& options);
    static StoreOpening Open(const std::filesystem::path& folder,
                             std::chrono::milliseconds checkpointInterval = kCheckpointInterval);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // nullopt when the key holds no entry of that kind (or the read failed, which is logged).
    std::optional<std::string> ReadText(std::string_view key);
    std::optional<std::int32_t> ReadInt(std::string_view key);
    // ReadText into the caller's string, which keeps its capacity: a text read again and again
    // (the display's refresh) costs no allocation. False, with *out emptied, where ReadText
    // gives nullopt.
    bool ReadTextInto(std::string_view key, std::string* out);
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

    // Groups of writes. Begin fails (false) when the group cannot be opened; every Begin that
    // succeeded is ended by one Commit or Rollback. Commit is false when any write of the group
    // failed (the whole outermost group is then rolled back) or the commit itself failed.
    bool Begin();
    bool Commit();
    void Rollback();
    int GroupDepth() const { return depth_; }
    // Runs the callable once the open groups are kept (at once when none is open); dropped when
    // they are rolled back. Announcements of stored changes go through here, so nobody hears of
    // a change the store did not keep.
    void AfterCommit(std::function<void()> callable);

    // The reason of the first failed write of this run, the first time it is asked for; later
    // calls give nullopt. Phrased for the player ("the disk is full").
    std::optional<std::string> TakeWriteFailureNotice();
    // Asks for a last good copy to be made in the background. Never blocks.
    void KeepLastGoodCopy();
    // Waits until the requested copies are made (tests, closing). True when the last one worked.
    bool WaitForLastGoodCopy();
    // The text entries of the keys as the last good copy holds them; nullopt when there is no
    // copy, it cannot be read, or it lacks a key.
    std::optional<std::vector<std::string>> ReadLastGoodTexts(const std::vector<std::string>& keys);
    // Writes the text entries of the keys as the last good copy holds them, as one group.
    // False (nothing written) when there is no copy, it cannot be read, or it lacks a key.
    bool RestoreTextsFromLastGood(const std::vector<std::string>& keys);
    // Whether the key file can open secrets (checked at open): false when it exists but is
    // unusable, so that secrets sealed under it are known lost.
    bool KeyFileUsable() const { return keyFileUsable_; }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path lastGoodFile() const { return folder_ / kLastGoodFileName; }
    std::filesystem::path file() const { return folder_ / kFileName; }
    std::filesystem::path keyFile() const { return folder_ / kKeyFileName; }
    // Checkpoint passes the background thread has completed.
    unsigned long long CheckpointPasses() const;
    // Times the background thread started the log over (for benchmarks).
    unsigned long long LogRestarts() const;

private:
    enum Statement {
        kReadText, kReadInt, kWriteText, kWriteInt, kRemoveText, kRemoveInt,
        kSavepoint, kRelease, kRollbackTo, kCount
    };

    KeyValueStore(std::filesystem::path folder, sqlite3* connection);
    bool Step(Statement statement);
    void NoteWriteFailure(int result);
    bool PrepareStatements(std::string* error);
    void ReportBackgroundErrors();
    bool Change(Statement statement, std::string_view key, const std::string_view* text,
                const std::int32_t* number);

    static int OnCommit(void* self, sqlite3* connection, const char* database, int logPages);
    void ForgetCachedValues();

    // Finds string_view keys without making a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    template <typename Value>
    using Cache = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

    std::filesystem::path folder_;
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statements_[kCount] = {};
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unique_ptr<LastGoodCopier> copier_;
    std::unique_ptr<SecretSealer> sealer_;
    std::function<void()> beforeWrite_;
    std::string vfs_;
    int depth_ = 0;
    std::vector<std::function<void()>> afterCommit_;
    std::vector<std::size_t> groupMarks_;
    bool groupFailed_ = false;
    bool keyFileUsable_ = true;
    std::optional<std::string> failureNotice_;
    // What the file holds under a key: a value, or known to be absent.
    Cache<std::string> texts_;
    Cache<std::int32_t> ints_;
    bool failureTold_ = false;
};

}  // namespace engine
