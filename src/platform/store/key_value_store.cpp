// The SQLite-backed persistent store.
#include "platform/store/key_value_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/last_good_copier.h"
#include "platform/store/secret_sealer.h"
#include "platform/store/sqlite_setup.h"
#include "platform/store/wal_checkpointer.h"

namespace engine {
namespace {

// Keeps texts, integers and sealed secrets in one SQLite file, with a cache in memory in front of
// the reads. Open checks the file, sets a damaged one aside, goes on with the last good copy or a
// fresh store, and then attaches the checkpointer, the sealer and the copier. Entry writes go
// through Change, which updates the cache once SQLite has accepted them. Groups nest through
// Begin, Commit and Rollback; a failed write dooms the whole group until its outermost level ends.
// The connection is opened without SQLite's mutex, so calls on one store must not overlap between
// threads.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS text_entries ("
    "  key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS int_entries ("
    "  key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store_meta ("
    "  name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO store_meta (name, value) VALUES ('checkpoints', 0);";

// Indexed by Statement: text i is compiled into statements_[i], so the order here must match the
// enum's. The first SAVEPOINT outside a transaction starts one, and its RELEASE commits it. Nested
// levels share one name, and RELEASE and ROLLBACK TO act on the innermost savepoint that bears it.
constexpr const char* kStatementTexts[] = {
    "SELECT value FROM text_entries WHERE key = ?1",
    "SELECT value FROM int_entries WHERE key = ?1",
    "INSERT INTO text_entries (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    "INSERT INTO int_entries (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    "DELETE FROM text_entries WHERE key = ?1",
    "DELETE FROM int_entries WHERE key = ?1",
    "SAVEPOINT store_group",
    "RELEASE store_group",
    "ROLLBACK TO store_group",
};

// What the player is told when a write fails.
std::string FailureForPlayer(int result) {
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff is 10, SQLITE_IOERR.
    switch (result & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the store file cannot be written";
        case SQLITE_IOERR: return "the disk reported an error";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "the store file is damaged";
        default: return std::string("the store refused the write (") + sqlite3_errstr(result) + ")";
    }
}

// A store file, or one of its logs, that its owner may not write: it is left as it is.
std::optional<std::filesystem::path> ReadOnlyFile(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path path = file.string() + suffix;
        struct stat info {};
        // The owner's write bit is read from the mode instead of asking access(), which would let
        // a privileged user through. A file that does not exist fails stat and is passed over, so
        // a first start is not refused.
        if (::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) return path;
    }
    return std::nullopt;
}

// A missing file is not an empty one: stat fails, the answer is false, and Open lets SQLite create
// the file.
bool IsEmptyFile(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// SQLite's own busy wait sleeps a whole millisecond at first; the lock is only ever held for
// one small background write, so waiting in short steps ends far sooner.
int WaitBriefly(void* /*unused*/, int attempts) {
    constexpr int kStepMicros = 20;
    constexpr int kLimitMicros = 1'000'000;
    // SQLite counts the attempts from 0 for each wait. At attempt 49,999 the product is 999,980
    // and the wait goes on; at 50,000 it reaches the limit, and returning 0 makes SQLite give up
    // with SQLITE_BUSY. A sleep may last longer than its step, so the real wait can exceed a
    // second.
    if (attempts * kStepMicros >= kLimitMicros) return 0;
    ::usleep(kStepMicros);
    return 1;
}

bool IsDamage(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a statement when the call that used it ends, whatever way it ends.
class InUse {
public:
    explicit InUse(sqlite3_stmt* statement) : statement_(statement) {}
    // A SELECT stopped at its first row keeps its read open until it is reset, and an open read
    // would keep the log from being restarted. The reset also lets the statement be bound again.
    ~InUse() { sqlite3_reset(statement_); }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the text must outlive the
    // step. The reset does not clear the binding, so each use has to bind again before it steps.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Open acts on the difference: Damaged sends the file aside and tries again, while Failed ends the
// opening and leaves the file where it is.
enum class Outcome { Opened, Damaged, Failed };

struct Attempt {
    // Starts as Failed, so a branch in Open that sets just the reason, such as a refused
    // write-ahead log, ends the opening without moving the player's file.
    Outcome outcome = Outcome::Failed;
    std::string reason;
};

// Runs statements that return nothing; on failure the reason and whether it means damage.
bool Execute(sqlite3* connection, const char* sql, Attempt* attempt) {
    char* message = nullptr;
    const int result = sqlite3_exec(connection, sql, nullptr, nullptr, &message);
    if (result == SQLITE_OK) return true;
    attempt->outcome = IsDamage(result) ? Outcome::Damaged : Outcome::Failed;
    // The message belongs to the caller, so its words are copied before it is freed. Where SQLite
    // gave none, the code's general text is used, and freeing null does nothing.
    attempt->reason = message ? message : sqlite3_errstr(result);
    sqlite3_free(message);
    return false;
}

// The first column of the first row of a query, as text.
std::optional<std::string> QueryText(sqlite3* connection, const char* sql, Attempt* attempt) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    std::optional<std::string> text;
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = bytes ? bytes : "";
            result = SQLITE_OK;
        }
    }
    // A query that yields no row ends with SQLITE_DONE, which is not SQLITE_OK, so it is treated
    // as a failure too. The message is read before the statement is finalized.
    if (result != SQLITE_OK) {
        attempt->outcome = IsDamage(result) ? Outcome::Damaged : Outcome::Failed;
        attempt->reason = sqlite3_errmsg(connection);
    }
    sqlite3_finalize(statement);
    return text;
}

}  // namespace

// Takes over the connection: from here on the destructor closes it, also when a later step of Open
// fails.
KeyValueStore::KeyValueStore(std::filesystem::path folder, sqlite3* connection)
    : folder_(std::move(folder)), connection_(connection) {}

KeyValueStore::~KeyValueStore() {
    // A requested copy is finished first; it reads committed pages only.
    copier_.reset();
    // A group still open here was not committed by its caller, so its writes are undone.
    if (depth_ > 0) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        depth_ = 0;
    }
    // sqlite3_close refuses to close while statements remain. Some may be null when
    // PrepareStatements stopped partway, and finalizing null does nothing.
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    // This connection never folds the log in as it closes; the checkpointer's does, on its
    // own thread, once it is the last one.
    sqlite3_close(connection_);
    connection_ = nullptr;
    // checkpointer_ is null when Open gave up before starting it, and ReportBackgroundErrors uses
    // it without a check of its own.
    if (checkpointer_) ReportBackgroundErrors();
    checkpointer_.reset();
}

StoreOpening KeyValueStore::Open(const std::filesystem::path& folder,
                                 std::chrono::milliseconds checkpointInterval) {
    StoreOptions options;
    options.checkpointInterval = checkpointInterval;
    return Open(folder, options);
}

StoreOpening KeyValueStore::Open(const std::filesystem::path& folder, const StoreOptions& options) {
    PrepareSqliteForStore();
    StoreOpening opening;
    if (!PrepareDataFolder(folder, &opening.error)) return opening;
    const std::filesystem::path file = folder / kFileName;
    const std::filesystem::path lastGood = folder / kLastGoodFileName;
    const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
    // Files the player made read-only stay exactly as they are; the game says so and stops.
    if (const std::optional<std::filesystem::path> readOnly = ReadOnlyFile(file)) {
        opening.error = "Cannot open the game's store: " + Quoted(readOnly->string()) +
                        " is read-only; give its owner write permission to play";
        return opening;
    }

    bool restored = false;
    // Three rounds cover the longest path. Round 0 finds the file damaged and restores the last
    // good copy; round 1 finds that copy damaged too and sets it aside, and `restored` keeps it
    // from being copied again; round 2 opens a fresh store. Damage in round 2 is reported as an
    // error.
    for (int round = 0; round < 3; ++round) {
        Attempt attempt;
        sqlite3* connection = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // An empty file is no store a game ever wrote (a new store is written at once).
        const bool empty = IsEmptyFile(file);
        // SQLite would take an empty file for a new database and open it without complaint, so it
        // is caught first and treated as damage, which gives the last good copy its chance.
        const int opened = empty ? SQLITE_NOTADB : sqlite3_open_v2(file.c_str(), &connection, flags, vfs);
        std::unique_ptr<KeyValueStore> store;
        if (empty) {
            attempt.outcome = Outcome::Damaged;
            attempt.reason = "the file is empty";
        } else if (opened != SQLITE_OK) {
            attempt.outcome = IsDamage(opened) ? Outcome::Damaged : Outcome::Failed;
            // A failed open usually still hands back a connection, which carries the message and
            // has to be closed. It is null when SQLite had no memory for one, and closing null
            // does nothing.
            attempt.reason = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(opened);
            sqlite3_close(connection);
        } else {
            store.reset(new KeyValueStore(folder, connection));
            // The log files take the store file's mode, so this keeps all three owner-only;
            // the owner's own rights are left as they were.
            struct stat info {};
            // A file of mode 0644 has 0044 in the outer bits and becomes 0600. This has to come
            // before the switch to the write-ahead log, which can create the log files.
            if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 0077) != 0) {
                ::chmod(file.c_str(), info.st_mode & 0700);
            }
            sqlite3_extended_result_codes(connection, 1);
            sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // Only a background log restart ever holds the write lock, for one small write.
            sqlite3_busy_handler(connection, &WaitBriefly, nullptr);
            const std::optional<std::string> journal =
                QueryText(connection, "PRAGMA journal_mode=WAL", &attempt);
            // When it cannot switch, SQLite may answer with the mode still in force instead of an
            // error, so the answer itself is compared. An empty `journal` means that the query
            // failed and `attempt` already holds the reason.
            if (journal && *journal != "wal") {
                attempt.reason = "the store's folder does not allow a write-ahead log";
            } else if (journal &&
                       Execute(connection, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;",
                               &attempt)) {
                // The first row is "ok" for a sound file, otherwise the first problem found.
                // quick_check leaves out the comparison of indexes with their tables, which makes
                // it faster than integrity_check.
                const std::optional<std::string> check =
                    QueryText(connection, "PRAGMA quick_check", &attempt);
                if (check && *check != "ok") {
                    attempt.outcome = Outcome::Damaged;
                    attempt.reason = "integrity check: " + *check;
                } else if (check && Execute(connection, kSchema, &attempt)) {
                    // CREATE TABLE IF NOT EXISTS passes over a table of the same name with other
                    // columns. Preparing the statements is what brings such a layout to light.
                    if (sqlite3_db_readonly(connection, "main") == 1) {
                        attempt.reason = "the store file is read-only";
                    } else if (store->PrepareStatements(&attempt.reason)) {
                        attempt.outcome = Outcome::Opened;
                    } else {
                        // A database, but not laid out as the game's store.
                        attempt.outcome = Outcome::Damaged;
                    }
                }
            }
        }

        if (attempt.outcome == Outcome::Opened) {
            store->checkpointer_ =
                WalCheckpointer::Start(file, options.checkpointInterval, options.vfs, &attempt.reason);
            // The database itself passed its checks, so it is not set aside. Returning destroys
            // `store`, which closes the connection.
            if (!store->checkpointer_) {
                opening.error = "Cannot open the game's store " + Quoted(file.string()) + ": " +
                                attempt.reason;
                return opening;
            }
            // Set after wal_autocheckpoint, which would replace it.
            sqlite3_wal_hook(connection, &KeyValueStore::OnCommit, store.get());
            store->sealer_ = std::make_unique<SecretSealer>(folder / kKeyFileName);
            std::string keyProblem;
            store->keyFileUsable_ = store->sealer_->CheckKeyFile(&keyProblem);
            // An unusable key file does not stop the opening: plain texts and integers do not
            // depend on it.
            if (!store->keyFileUsable_) {
                Debug::LogError("The store's key file cannot be used (" + keyProblem +
                                "); secrets sealed under it cannot be opened");
            }
            store->beforeWrite_ = options.beforeWrite;
            store->vfs_ = options.vfs;
            // The copier holds a pointer to the checkpointer's core, so it has to be destroyed
            // before the checkpointer, as the destructor does.
            store->copier_ = std::make_unique<LastGoodCopier>(file, lastGood, options.vfs,
                                                              &store->checkpointer_->Core());
            opening.store = std::move(store);
            return opening;
        }
        // Finalizes the statements and closes the connection before the file is renamed or
        // replaced, so that no handle of this store stays on the old file.
        store.reset();
        if (attempt.outcome == Outcome::Failed || round == 2) {
            opening.error = "Cannot open the game's store " + Quoted(file.string()) + ": " +
                            attempt.reason;
            return opening;
        }

        // Damaged: the file and its logs go aside together, never deleted.
        std::string asideError;
        const std::optional<std::filesystem::path> aside = SetFileAside(file, &asideError);
        if (!aside) {
            opening.error = "The game's store " + Quoted(file.string()) + " is damaged (" +
                            attempt.reason + ") and " + asideError;
            return opening;
        }
        // SQLite finds a log by the name of its database. An old log left here could be taken for
        // that of the restored or fresh file.
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path log = file.string() + suffix;
            std::error_code ignored;
            if (std::filesystem::exists(log, ignored)) SetFileAside(log, &asideError);
        }
        std::string copyError;
        std::error_code ignored;
        if (!restored && std::filesystem::exists(lastGood, ignored) &&
            LastGoodCopier::CopyDatabase(lastGood, file, options.vfs, &copyError)) {
            restored = true;
            Debug::LogError("The game's store " + Quoted(file.string()) + " was damaged (" +
                            attempt.reason + "); it was moved to " + Quoted(aside->string()) +
                            " and the last good copy " + Quoted(lastGood.string()) + " was restored");
            // The restored copy gets no special treatment: the next round puts it through the same
            // checks as the original file.
            continue;
        }
        Debug::LogError("The game's store " + Quoted(file.string()) + " was damaged (" +
                        attempt.reason + "); it was moved to " + Quoted(aside->string()) +
                        (copyError.empty() ? std::string(" and, with no last good copy,")
                                           : " and the last good copy could not be used (" + copyError + ");") +
                        " a fresh store was started");
    }
    return opening;
}

// The persistent flag tells SQLite that these statements will be kept for long, so it spares the
// small memory pool meant for brief ones. After a failure, those already compiled are left to the
// destructor.
bool KeyValueStore::PrepareStatements(std::string* error) {
    for (int i = 0; i < kCount; ++i) {
        if (sqlite3_prepare_v3(connection_, kStatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &statements_[i], nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(connection_);
            return false;
        }
    }
    return true;
}

// SQLite calls this on the committing thread after a commit to the log, with the number of pages
// the log now holds. The result must be SQLITE_OK, because an error returned here would surface
// from the statement that committed. `self` stays valid because the destructor closes the
// connection before it lets the checkpointer go.
int KeyValueStore::OnCommit(void* self, sqlite3* /*connection*/, const char* /*database*/,
                            int logPages) {
    static_cast<KeyValueStore*>(self)->checkpointer_->NoteCommit(logPages);
    return SQLITE_OK;
}

// Background threads leave their errors to be taken here, so they are logged on the thread that
// uses the store. Reads, changes and Begin call this first, so an error surfaces at the next use.
void KeyValueStore::ReportBackgroundErrors() {
    if (std::optional<std::string> error = checkpointer_->TakeError()) Debug::LogError(*error);
    if (copier_) {
        if (std::optional<std::string> error = copier_->TakeError()) Debug::LogError(*error);
    }
}

void KeyValueStore::NoteWriteFailure(int result) {
    if (depth_ > 0) groupFailed_ = true;
    // The first failure's words are kept, since later ones are often just its consequences.
    if (!failureNotice_) failureNotice_ = FailureForPlayer(result);
}

std::optional<std::string> KeyValueStore::TakeWriteFailureNotice() {
    if (!failureNotice_ || failureTold_) return std::nullopt;
    // The notice stays filled after it is handed out, so later failures do not produce a second
    // one.
    failureTold_ = true;
    return failureNotice_;
}

// For statements without parameters or rows. The reset on return leaves a failed step's error on
// the connection, which is where Begin and Commit read it afterwards.
bool KeyValueStore::Step(Statement which) {
    const InUse statement(statements_[which]);
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

// Outside a group the callable runs at once. Inside one it waits for the outermost commit, and in
// a failed group it is dropped, because that group can no longer commit.
void KeyValueStore::AfterCommit(std::function<void()> callable) {
    if (depth_ == 0) {
        callable();
        return;
    }
    if (!groupFailed_) afterCommit_.push_back(std::move(callable));
}

bool KeyValueStore::Begin() {
    ReportBackgroundErrors();
    // A failed group still counts its levels, so that each caller's Begin and Commit stay paired,
    // but it sets no savepoint.
    if (depth_ > 0 && groupFailed_) {
        ++depth_;
        groupMarks_.push_back(afterCommit_.size());
        return true;
    }
    if (!Step(kSavepoint)) {
        const int result = sqlite3_extended_errcode(connection_);
        Debug::LogError(std::string("The store could not begin a group of writes: ") + sqlite3_errmsg(connection_));
        NoteWriteFailure(result);
        // No level was opened, so the caller must not call Commit or Rollback for it. Inside a
        // group, the failure has also doomed the levels around it.
        return false;
    }
    if (depth_ == 0) groupFailed_ = false;
    ++depth_;
    // Remembers how many callables were waiting when this level began. With 2 waiting and a third
    // added inside, Rollback cuts the list back to 2.
    groupMarks_.push_back(afterCommit_.size());
    return true;
}

bool KeyValueStore::Commit() {
    if (depth_ == 0) return false;
    // Releasing an inner level merges its writes into the level around it; nothing is committed
    // yet, and its callables go on waiting.
    if (depth_ > 1) {
        --depth_;
        groupMarks_.pop_back();
        if (groupFailed_) return false;
        return Step(kRelease);
    }
    // The outermost RELEASE is the real commit, so beforeWrite_ runs ahead of it as it does ahead
    // of each change.
    if (!groupFailed_ && beforeWrite_) beforeWrite_();
    if (!groupFailed_ && Step(kRelease)) {
        // The group is closed before the callables run, so a Begin in one of them starts an
        // outermost group of its own, and its callables go to the emptied list, not the one being
        // walked.
        depth_ = 0;
        groupMarks_.clear();
        // Listeners may open groups of their own.
        std::vector<std::function<void()>> kept;
        kept.swap(afterCommit_);
        for (const std::function<void()>& callable : kept) callable();
        return true;
    }
    if (!groupFailed_) {
        const int result = sqlite3_extended_errcode(connection_);
        Debug::LogError(std::string("The store could not commit a group of writes: ") + sqlite3_errmsg(connection_));
        NoteWriteFailure(result);
    }
    // A failed outermost commit undoes the group itself. A further Rollback by the caller finds
    // depth 0 and does nothing.
    Rollback();
    return false;
}

void KeyValueStore::Rollback() {
    if (depth_ == 0) return;
    // What the group wrote is undone in the file; the cache is simply read again.
    ForgetCachedValues();
    if (depth_ > 1) {
        --depth_;
        afterCommit_.resize(groupMarks_.back());
        groupMarks_.pop_back();
        // ROLLBACK TO undoes the writes but leaves the savepoint standing, so RELEASE has to
        // remove it. In a failed group this level may have no savepoint, and these steps would
        // then hit that of an outer level.
        if (!groupFailed_) {
            Step(kRollbackTo);
            Step(kRelease);
        }
        return;
    }
    depth_ = 0;
    groupFailed_ = false;
    groupMarks_.clear();
    afterCommit_.clear();
    // SQLite may already have ended the transaction itself (a full disk can do that).
    if (!sqlite3_get_autocommit(connection_)) {
        Step(kRollbackTo);
        Step(kRelease);
    }
    // Needed when inner savepoints are left over. If a write fails at depth 2, the inner Commit
    // lowers the depth without a RELEASE; the two steps above then remove the inner savepoint, the
    // outer one still holds the transaction open, and this ends it.
    if (!sqlite3_get_autocommit(connection_)) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void KeyValueStore::KeepLastGoodCopy() {
    if (copier_) copier_->Request();
}

bool KeyValueStore::WaitForLastGoodCopy() { return copier_ && copier_->Wait(); }

// Reads the copy through a read-only connection of its own and gives all the texts or none, in the
// order of the keys.
std::optional<std::vector<std::string>> KeyValueStore::ReadLastGoodTexts(const std::vector<std::string>& keys) {
    std::error_code ignored;
    if (!std::filesystem::exists(lastGoodFile(), ignored)) return std::nullopt;
    sqlite3* copy = nullptr;
    std::vector<std::string> values;
    if (sqlite3_open_v2(lastGoodFile().c_str(), &copy, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        vfs_.empty() ? nullptr : vfs_.c_str()) == SQLITE_OK) {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(copy, kStatementTexts[kReadText], -1, &read, nullptr) == SQLITE_OK) {
            for (const std::string& key : keys) {
                BindText(read, 1, key);
                if (sqlite3_step(read) == SQLITE_ROW) {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(read, 0));
                    // The length is taken from SQLite rather than from a closing zero, so zero
                    // bytes inside a text survive. An empty value can come back as a null pointer.
                    values.emplace_back(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
                }
                sqlite3_reset(read);
            }
        }
        sqlite3_finalize(read);
    }
    sqlite3_close(copy);
    // A missing key adds nothing to the list: 3 keys with 1 absent give 2 values, and the whole
    // answer is nullopt. A failed open or read ends here in the same way.
    if (values.size() != keys.size()) return std::nullopt;
    return values;
}

bool KeyValueStore::RestoreTextsFromLastGood(const std::vector<std::string>& keys) {
    const std::optional<std::vector<std::string>> values = ReadLastGoodTexts(keys);
    if (!values) return false;
    if (!Begin()) return false;
    // The results need no check: a failed write marks the group, and Commit then returns false, so
    // the keys are not restored in part.
    for (std::size_t i = 0; i < keys.size(); ++i) WriteText(keys[i], (*values)[i]);
    return Commit();
}

unsigned long long KeyValueStore::CheckpointPasses() const { return checkpointer_->Passes(); }
unsigned long long KeyValueStore::LogRestarts() const { return checkpointer_->Restarts(); }

std::optional<std::string> KeyValueStore::ReadText(std::string_view key) {
    ReportBackgroundErrors();
    // A hit may hold nullopt, which means the key is known to be absent, and that too is answered
    // without a query.
    if (const auto cached = texts_.find(key); cached != texts_.end()) return cached->second;
    const InUse statement(statements_[kReadText]);
    BindText(statement.get(), 1, key);
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.get(), 0));
        const int size = sqlite3_column_bytes(statement.get(), 0);
        std::string value = bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
        texts_.insert_or_assign(std::string(key), value);
        return value;
    }
    if (result != SQLITE_DONE) {
        // Nothing is kept of a read that failed: the next read asks the file again.
        Debug::LogError("The store could not read " + Quoted(key) + ": " + sqlite3_errmsg(connection_));
        return std::nullopt;
    }
    texts_.insert_or_assign(std::string(key), std::nullopt);
    return std::nullopt;
}

bool KeyValueStore::ReadTextInto(std::string_view key, std::string* out) {
    ReportBackgroundErrors();
    const auto cached = texts_.find(key);
    // On a hit the text goes straight from the cache into the caller's string; on a miss ReadText
    // fetches and caches it. A failed read looks like a missing key: `out` is cleared and the
    // result is false.
    const std::optional<std::string> read = cached == texts_.end() ? ReadText(key) : std::nullopt;
    const std::optional<std::string>& value = cached == texts_.end() ? read : cached->second;
    if (!value) {
        out->clear();
        return false;
    }
    out->assign(*value);
    return true;
}

std::optional<std::int32_t> KeyValueStore::ReadInt(std::string_view key) {
    ReportBackgroundErrors();
    // Integers have their own table and cache, so one key can hold a text and an integer at the
    // same time.
    if (const auto cached = ints_.find(key); cached != ints_.end()) return cached->second;
    const InUse statement(statements_[kReadInt]);
    BindText(statement.get(), 1, key);
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW) {
        const std::int32_t value = sqlite3_column_int(statement.get(), 0);
        ints_.insert_or_assign(std::string(key), value);
        return value;
    }
    if (result != SQLITE_DONE) {
        Debug::LogError("The store could not read " + Quoted(key) + ": " + sqlite3_errmsg(connection_));
        return std::nullopt;
    }
    ints_.insert_or_assign(std::string(key), std::nullopt);
    return std::nullopt;
}

// WriteText passes a text, WriteInt a number, and Remove neither, in step with whether the
// statement has a ?2. Outside a group each call is a transaction of its own; inside one it takes
// effect in the file with the outermost commit.
bool KeyValueStore::Change(Statement which, std::string_view key, const std::string_view* text,
                           const std::int32_t* number) {
    ReportBackgroundErrors();
    // After a failure nothing more of the group reaches the file.
    if (depth_ > 0 && groupFailed_) return false;
    if (beforeWrite_) beforeWrite_();
    const InUse statement(statements_[which]);
    BindText(statement.get(), 1, key);
    if (text) BindText(statement.get(), 2, *text);
    if (number) sqlite3_bind_int(statement.get(), 2, *number);
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_DONE) {
        // The cache follows only what the file now holds.
        switch (which) {
            case kWriteText: texts_.insert_or_assign(std::string(key), std::string(*text)); break;
            case kWriteInt: ints_.insert_or_assign(std::string(key), *number); break;
            // A DELETE that matches no row also ends in SQLITE_DONE. Either way the key is now
            // absent, and recording that spares the next read a query.
            case kRemoveText: texts_.insert_or_assign(std::string(key), std::nullopt); break;
            case kRemoveInt: ints_.insert_or_assign(std::string(key), std::nullopt); break;
            default: break;
        }
        return true;
    }
    Debug::LogError("The store could not write " + Quoted(key.substr(0, 80)) + ": " + sqlite3_errmsg(connection_));
    // SQLite may have undone more than this statement (a full disk can end the transaction).
    ForgetCachedValues();
    NoteWriteFailure(result);
    return false;
}

// Change fills the cache while its group is still open, so after a rollback the cache can hold
// values that the file does not. Dropping everything is enough, because reads fill it again.
void KeyValueStore::ForgetCachedValues() {
    texts_.clear();
    ints_.clear();
}

bool KeyValueStore::WriteText(std::string_view key, std::string_view value) {
    return Change(kWriteText, key, &value, nullptr);
}

bool KeyValueStore::WriteInt(std::string_view key, std::int32_t value) {
    return Change(kWriteInt, key, nullptr, &value);
}

// Reads the whole value and caches it. A read that fails also answers false.
bool KeyValueStore::HasText(std::string_view key) { return ReadText(key).has_value(); }

bool KeyValueStore::HasInt(std::string_view key) { return ReadInt(key).has_value(); }

// Clears the key from both tables in one group. Removing an absent key succeeds, and a failed
// delete shows in the result of Commit.
bool KeyValueStore::Remove(std::string_view key) {
    if (!Begin()) return false;
    Change(kRemoveText, key, nullptr, nullptr);
    Change(kRemoveInt, key, nullptr, nullptr);
    return Commit();
}

std::optional<std::string> KeyValueStore::ReadSecret(std::string_view key) {
    std::optional<std::string> stored = ReadText(key);
    // WriteSecret stores an empty secret as empty text without sealing it, so there is nothing to
    // open here. A nullopt can mean an absent key, a failed read or a secret that could not be
    // opened; the log tells the failures apart.
    if (!stored || stored->empty()) return stored;
    std::string reason;
    std::optional<std::string> secret = sealer_->Open(*stored, &reason);
    if (!secret) Debug::LogError("The stored secret " + Quoted(key) + " cannot be opened: " + reason);
    return secret;
}

bool KeyValueStore::WriteSecret(std::string_view key, std::string_view secret) {
    if (secret.empty()) return WriteText(key, "");
    std::string reason;
    const std::optional<std::string> sealed = sealer_->Seal(secret, &reason);
    if (!sealed) {
        // Never falls back to the clear text.
        Debug::LogError("The secret " + Quoted(key) + " was not stored: " + reason);
        return false;
    }
    // The sealed form goes in as an ordinary text, so the cache holds that form too, and HasText
    // and Remove work on secrets as well. The key is stored in the clear.
    return WriteText(key, *sealed);
}

}  // namespace engine
