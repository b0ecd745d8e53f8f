// EventStore: the analytics events on disk, capped, oldest dropped first.
#include "platform/sdk/event_store.h"

#include <string_view>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/sqlite_setup.h"

namespace engine::sdk {

namespace {

// Keeps analytics events and a few named integers in SQLite until they are removed or pushed out
// by the cap. The constructor tries the file, then a fresh file, then memory, and the other
// methods do nothing or give a default when no database is open. Add appends and trims, Oldest
// reads in id order, and RemoveUpTo deletes by id, so a caller can read a batch and then drop it
// by its last id. Short-lived queries finalize themselves, while the one behind Oldest is kept
// until Close.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt != nullptr; }
    void Text(int i, const std::string& v) { sqlite3_bind_text(stmt, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(stmt, i, v); }
    bool Step() { return sqlite3_step(stmt) == SQLITE_ROW; }
    std::string TextAt(int i) const {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
};

// AUTOINCREMENT never hands out an id again, so ascending ids are the order of arrival even after
// deletions, which the cap and RemoveUpTo rely on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL, "
    "name TEXT NOT NULL, session INTEGER NOT NULL, at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

}  // namespace

EventStore::EventStore(const std::filesystem::path& folder, int capacity) : capacity_(capacity) {
    if (!folder.empty()) {
        const std::filesystem::path file = folder / "analytics.db";
        if (!Open(file.string())) {
            Debug::LogWarning("Analytics: the event file cannot be used; it is set aside and started afresh");
            std::string error;
            SetFileAside(file, &error);
            if (!Open(file.string())) Debug::LogError("Analytics: no event file can be made; events are kept in memory");
        }
    }
    // Open leaves db_ null on failure, so this is reached with no database both for an empty
    // folder and after two failed tries. Events held in memory are lost when the store closes.
    if (!db_ && !Open(":memory:")) Debug::LogError("Analytics: no event store");
}

EventStore::~EventStore() { Close(); }

// May run repeatedly: SQLite ignores a null statement or connection, and both pointers are nulled
// here. Open calls it first so that a reopened store does not leak the old handle.
void EventStore::Close() {
    // A statement still kept would leave the connection open.
    sqlite3_finalize(oldest_);
    oldest_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool EventStore::Open(const std::string& file) {
    Close();
    // The game's SQLite settings are made before any database opens, whichever opens first.
    PrepareSqliteForStore();
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 200);
    // SQLite reads the file lazily, so a damaged file or one that is no database tends to show up
    // here rather than at the open. Failing here lets the constructor set the file aside.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Made as the game starts, not at the first upload in the middle of a level.
    PrepareOldest();
    return true;
}

void EventStore::Exec(const char* sql) {
    if (db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Debug::LogWarning(std::string("Analytics: ") + sqlite3_errmsg(db_));
    }
}

// Takes effect at the next Add, which does the trimming. Zero and negative values become 1.
void EventStore::SetCapacity(int capacity) { capacity_ = capacity > 0 ? capacity : 1; }

void EventStore::Add(const StoredEvent& event) {
    if (!db_) return;
    // The event and the cap in one transaction: the file never holds more than the cap.
    Exec("BEGIN");
    Statement insert(db_, "INSERT INTO events (uid, name, session, at) VALUES (?, ?, ?, ?)");
    if (insert.ok()) {
        insert.Text(1, event.uid);
        insert.Text(2, event.name);
        insert.Int(3, event.session);
        insert.Int(4, event.atMs);
        sqlite3_step(insert.stmt);
    }
    // Keeps the newest rows by id: with a cap of 3 and ids 1 to 4, the subquery picks 4, 3 and 2,
    // and row 1 is deleted.
    Statement cap(db_, "DELETE FROM events WHERE id NOT IN (SELECT id FROM events ORDER BY id DESC LIMIT ?)");
    if (cap.ok()) {
        cap.Int(1, capacity_);
        sqlite3_step(cap.stmt);
    }
    Exec("COMMIT");
}

void EventStore::PrepareOldest() const {
    sqlite3_prepare_v3(db_, "SELECT id, uid, name, session, at FROM events ORDER BY id LIMIT ?", -1,
                       SQLITE_PREPARE_PERSISTENT, &oldest_, nullptr);
}

std::vector<StoredEvent> EventStore::Oldest(int most) const {
    std::vector<StoredEvent> events;
    events.resize(Oldest(most, events));
    return events;
}

// Fills the caller's entries in place and adds more only when they run out, so their strings'
// memory is reused. The vector is not shortened: with 50 entries and 3 rows found it returns 3,
// and entries from index 3 on still hold old events.
size_t EventStore::Oldest(int most, std::vector<StoredEvent>& into) const {
    size_t count = 0;
    if (db_ && !oldest_) PrepareOldest();
    if (oldest_) {
        sqlite3_stmt* select = oldest_;
        // SQLite refuses to bind to a statement in mid-run, so this relies on the reset that ended
        // the previous call.
        sqlite3_bind_int64(select, 1, most);
        auto text = [select](int i) {
            const unsigned char* value = sqlite3_column_text(select, i);
            return value ? std::string_view(reinterpret_cast<const char*>(value)) : std::string_view();
        };
        while (sqlite3_step(select) == SQLITE_ROW) {
            if (count == into.size()) into.emplace_back();
            StoredEvent& event = into[count++];
            event.id = sqlite3_column_int64(select, 0);
            // The view points into SQLite's memory, valid only until the next step, so the text is
            // copied now.
            event.uid.assign(text(1));
            event.name.assign(text(2));
            event.session = sqlite3_column_int64(select, 3);
            event.atMs = sqlite3_column_int64(select, 4);
        }
        // Reset at once: a read left open would hold the log back from its checkpoint.
        sqlite3_reset(select);
    }
    return count;
}

// Inclusive, and by id rather than by count: events added after a batch was read have higher ids
// and stay.
void EventStore::RemoveUpTo(std::int64_t id) {
    if (!db_) return;
    Statement remove(db_, "DELETE FROM events WHERE id <= ?");
    if (!remove.ok()) return;
    remove.Int(1, id);
    sqlite3_step(remove.stmt);
}

int EventStore::Count() const {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM events");
    return count.ok() && count.Step() ? sqlite3_column_int(count.stmt, 0) : 0;
}

// The fallback covers a missing key as well as a database that is closed or cannot be read.
std::int64_t EventStore::Value(const std::string& key, std::int64_t fallback) const {
    if (!db_) return fallback;
    Statement select(db_, "SELECT value FROM meta WHERE key = ?");
    if (!select.ok()) return fallback;
    select.Text(1, key);
    return select.Step() ? sqlite3_column_int64(select.stmt, 0) : fallback;
}

void EventStore::SetValue(const std::string& key, std::int64_t value) {
    if (!db_) return;
    // The key is the primary key, so a second write to it replaces the value instead of failing.
    Statement upsert(db_, "INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!upsert.ok()) return;
    upsert.Text(1, key);
    upsert.Int(2, value);
    sqlite3_step(upsert.stmt);
}

}  // namespace engine::sdk
