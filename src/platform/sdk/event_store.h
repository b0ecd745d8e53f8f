// EventStore: the second analytics service's events waiting for upload, in their own small
// SQLite file beside the game's store ("analytics.db"), so that nothing is lost while the
// server is away or the game is closed. At most `capacity` events are kept; the oldest go
// first. The file also keeps the session number and when the last event was recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sdk {

struct StoredEvent {
    std::int64_t id = 0;  // order of recording
    std::string uid;      // unique per event, so a batch sent twice counts once
    std::string name;
    std::int64_t session = 0;
    std::int64_t atMs = 0;
};

class EventStore {
public:
    // Opens (creating) the file in the folder; an empty folder keeps the events in memory only.
    // A file that cannot be used is set aside and a fresh one made; failing that, memory.
    explicit EventStore(const std::filesystem::path& folder, int capacity = 1000);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    void SetCapacity(int capacity);
    void Add(const StoredEvent& event);
    // The oldest events, at most `most`.
    std::vector<StoredEvent> Oldest(int most) const;
    // The same into the first entries of a list the caller keeps (grown when short; entries
    // past those read stay as they were, so their room is kept): how many were read.
    size_t Oldest(int most, std::vector<StoredEvent>& into) const;
    // Removes the events up to and including the id (after their upload).
    void RemoveUpTo(std::int64_t id);
    int Count() const;

    // A small value kept with the events (the session number, the last event's time).
    std::int64_t Value(const std::string& key, std::int64_t fallback) const;
    void SetValue(const std::string& key, std::int64_t value);

private:
    void Exec(const char* sql);
    bool Open(const std::string& file);
    void Close();
    void PrepareOldest() const;
    sqlite3* db_ = nullptr;
    // The upload's read, asked every few seconds while the game runs: prepared once and kept.
    mutable sqlite3_stmt* oldest_ = nullptr;
    int capacity_ = 1000;
};

}  // namespace engine::sdk
