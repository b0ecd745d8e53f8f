// The embedded store on SQLite: every query is a prepared statement kept per connection.
#include "sqlite_storage.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string_view>

namespace backend {
namespace {

// Each entry brings the schema from the version before it to its own number.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT UNIQUE,
  mobile TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL DEFAULT '',
  email_confirmed INTEGER NOT NULL DEFAULT 0,
  guest INTEGER NOT NULL DEFAULT 0,
  guest_device TEXT UNIQUE,
  total_score INTEGER NOT NULL DEFAULT 0,
  run INTEGER NOT NULL DEFAULT 0);
CREATE INDEX accounts_rank ON accounts (total_score DESC, id);
CREATE TABLE progress (
  account_id INTEGER PRIMARY KEY REFERENCES accounts (id),
  level_index INTEGER NOT NULL,
  group_index INTEGER NOT NULL,
  level_scores TEXT NOT NULL,
  gun_info TEXT NOT NULL,
  coin INTEGER NOT NULL);
CREATE TABLE tokens (
  account_id INTEGER NOT NULL REFERENCES accounts (id),
  device TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  PRIMARY KEY (account_id, device));
CREATE TABLE mail_tokens (
  token_hash TEXT PRIMARY KEY,
  kind INTEGER NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts (id),
  expires_at INTEGER NOT NULL);
CREATE TABLE login_failures (key TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX login_failures_key ON login_failures (key, at);
)sql",
    // The leaderboard's pages are read from the index alone, names included.
    R"sql(
DROP INDEX accounts_rank;
CREATE INDEX accounts_rank ON accounts (total_score DESC, id, username);
)sql",
};

const char* const kAccountColumns =
    "id, uuid, username, coalesce(email, ''), mobile, password_hash, email_confirmed, guest, "
    "total_score, run";

}  // namespace

// One open database with its prepared statements.
class SqliteConnection {
 public:
  // Opens the file, creating it when absent, and applies the per-connection settings. NOMUTEX
  // drops SQLite's own locking on the handle, so a connection must be used by one thread at a
  // time; the pool's leases see to that for the callers' connections.
  explicit SqliteConnection(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails, and it holds the message. The
      // text is copied before the close, which frees it; a null handle means it could not be
      // allocated.
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open the database " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    // With a write-ahead log, readers keep seeing their own snapshot while one writer appends.
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode this syncs at checkpoints rather than at each commit: a power cut may lose the
    // latest commits but does not corrupt the database.
    Exec("PRAGMA synchronous=NORMAL");
    // Pages are read through a shared memory map rather than copied into every connection's
    // own cache, so many connections cost little memory and reads need no system call.
    Exec("PRAGMA mmap_size=1073741824");
    // Checkpoints run on the store's own thread (below), not inside a player's commit, where
    // copying pages and syncing the file would hold up every writer behind it.
    Exec("PRAGMA wal_autocheckpoint=0");
    // SQLite leaves foreign keys unenforced unless a connection asks, so this must run on each
    // one. With it, writing progress or a token for an unknown account id makes Step throw.
    Exec("PRAGMA foreign_keys=ON");
  }
  ~SqliteConnection() {
    // Statements go first, because sqlite3_close refuses to close a handle that still has
    // unfinalized ones.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs SQL that needs neither bindings nor result rows, possibly several statements in one text,
  // as the migrations are. It throws through Fail on the first error.
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      // The message belongs to SQLite's allocator, so it is copied and freed before Fail throws.
      std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      Fail(why);
    }
  }

  // A prepared statement, reset and unbound, ready for this use.
  sqlite3_stmt* Prepare(const char* sql) {
    // The cache is keyed by the text itself, held as a view: the SQL must outlive the connection,
    // which string literals do. A text built at run time would leave a dangling key. Two calls
    // with the same text share one statement, so the second call cuts off a read still in progress
    // on the first.
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
      sqlite3_reset(found->second);
      sqlite3_clear_bindings(found->second);
      return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      Fail(sqlite3_errmsg(db_));
    statements_.emplace(sql, stmt);
    return stmt;
  }

  // Sorts failures into two kinds by the connection's latest error code: StorageUnavailable for
  // locks, I/O errors and a full disk, and a plain runtime_error for the rest, such as bad SQL or
  // a broken constraint. Call it before anything else on the connection replaces that code.
  [[noreturn]] void Fail(const std::string& why) {
    int code = sqlite3_extended_errcode(db_);
    // The low byte of an extended code is its primary code. SQLITE_BUSY_SNAPSHOT is 517, or 0x205,
    // and its low byte 5 is SQLITE_BUSY, so the variants are caught as well.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || (code & 0xff) == SQLITE_BUSY ||
        (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_FULL)
      throw StorageUnavailable("database: " + why);
    throw std::runtime_error("database: " + why);
  }

  // Steps a statement; true while it has a row. A unique-key clash is reported as false with
  // *clash set, when the caller asks for it.
  bool Step(sqlite3_stmt* stmt, bool* clash = nullptr) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Only a UNIQUE column or index counts as a clash; a repeated primary key has a different
    // extended code and throws. Step sets the flag but does not clear it, so the caller must start
    // it at false.
    if (clash && sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE) {
      *clash = true;
      sqlite3_reset(stmt);
      return false;
    }
    // The message is copied before the reset. The reset ends the failed statement, so it does not
    // stay active when the connection goes back to the pool, and it reports the same error code
    // again, which Fail then reads.
    std::string why = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    Fail(why);
  }

  sqlite3* db() { return db_; }

 private:
  sqlite3* db_ = nullptr;
  // Owned here and finalized in the destructor; the keys are views into the callers' SQL literals.
  std::map<std::string_view, sqlite3_stmt*> statements_;
};

namespace {

void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string may go away before
  // the statement is stepped. Indexes start at 1, matching ?1.
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Bind(sqlite3_stmt* stmt, int index, std::int64_t value) {
  sqlite3_bind_int64(stmt, index, value);
}
// An empty text is stored as NULL, so that several accounts may have none.
void BindOrNull(sqlite3_stmt* stmt, int index, const std::string& text) {
  if (text.empty())
    sqlite3_bind_null(stmt, index);
  else
    Bind(stmt, index, text);
}
std::string Text(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its byte count, so that the count is that of the UTF-8 form. Using
  // the count keeps embedded zero bytes, and a NULL column becomes an empty string. The pointer is
  // valid only until the next step or reset, hence the copy.
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// Reads by position, so each SELECT passed here must list its columns in exactly this order: id,
// uuid, username, email, mobile, password_hash, email_confirmed, guest, total_score, run. It must
// be on a row, before any reset.
Account ReadAccount(sqlite3_stmt* stmt) {
  Account a;
  a.id = sqlite3_column_int64(stmt, 0);
  a.uuid = Text(stmt, 1);
  a.username = Text(stmt, 2);
  a.email = Text(stmt, 3);
  a.mobile = Text(stmt, 4);
  a.passwordHash = Text(stmt, 5);
  a.emailConfirmed = sqlite3_column_int(stmt, 6) != 0;
  a.guest = sqlite3_column_int(stmt, 7) != 0;
  a.totalScore = sqlite3_column_int64(stmt, 8);
  a.run = sqlite3_column_int64(stmt, 9);
  return a;
}

// A write transaction that rolls back unless committed, so nothing half-written stays.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start. The checks that follow therefore see data no
  // other writer can change before the commit, and the transaction cannot fail halfway while
  // upgrading from a read lock.
  explicit Transaction(SqliteConnection& c) : c_(c) { c_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Calls SQLite directly because Exec throws, which a destructor must not do, least of all
    // while another exception is unwinding.
    if (!done_) sqlite3_exec(c_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    c_.Exec("COMMIT");
    // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  SqliteConnection& c_;
  bool done_ = false;
};

// Which unique column of another account holds these values.
Clash FindClash(SqliteConnection& c, std::int64_t selfId, const std::string& username,
                const std::string& email) {
  Clash clash;
  // The column's NOCASE collation applies to this comparison, so "Bob" clashes with "bob" (ASCII
  // letters only). Leaving out selfId lets a player keep their own name or change its case.
  sqlite3_stmt* s = c.Prepare("SELECT 1 FROM accounts WHERE username = ?1 AND id <> ?2");
  Bind(s, 1, username);
  Bind(s, 2, selfId);
  clash.username = c.Step(s);
  sqlite3_reset(s);
  // Accounts without an email hold NULL and may be many, so an empty one is not checked.
  if (!email.empty()) {
    s = c.Prepare("SELECT 1 FROM accounts WHERE email = ?1 AND id <> ?2");
    Bind(s, 1, email);
    Bind(s, 2, selfId);
    clash.email = c.Step(s);
    sqlite3_reset(s);
  }
  return clash;
}

}  // namespace

// A connection borrowed from the pool for one call.
class SqliteStorage::Lease {
 public:
  // Blocks until a connection is idle, with no time limit. A thread must not take a second lease
  // while holding one: with a single connection in the pool it would wait for itself forever.
  explicit Lease(SqliteStorage& owner) : owner_(owner) {
    std::unique_lock lock(owner_.mutex_);
    owner_.freed_.wait(lock, [&] { return !owner_.idle_.empty(); });
    // Taking from the back reuses the connection returned last, whose statements and page cache
    // are likely still warm.
    c_ = owner_.idle_.back();
    owner_.idle_.pop_back();
  }
  ~Lease() {
    {
      std::lock_guard lock(owner_.mutex_);
      owner_.idle_.push_back(c_);
    }
    // Notified after the lock is released, so the woken thread need not wait for it at once.
    owner_.freed_.notify_one();
  }
  SqliteConnection& operator*() { return *c_; }
  SqliteConnection* operator->() { return c_; }

 private:
  SqliteStorage& owner_;
  SqliteConnection* c_ = nullptr;
};

// A connection for a write. The writers of this process take turns here, in order, rather than
// in SQLite's busy handler, which sleeps in growing steps and leaves long waits behind.
class SqliteStorage::WriteLease : public SqliteStorage::Lease {
 public:
  // The base class takes a connection first and the write turn comes second, so writers waiting
  // their turn also occupy pool connections. On destruction the turn is given up before the
  // connection. A Transaction declared after the lease ends before both.
  explicit WriteLease(SqliteStorage& owner) : Lease(owner), turn_(owner.writeMutex_) {}

 private:
  std::unique_lock<std::mutex> turn_;
};

SqliteStorage::SqliteStorage(const std::filesystem::path& file, int connections) {
  // SQLite's memory statistics take one process-wide lock on every allocation, which many
  // request threads would queue on; the server never reads them.
  static const bool configured = [] {
    // SQLite accepts this setting only before it is initialized, so it runs ahead of the first
    // open; the static makes it happen once per process.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
  // One connection brings the schema up to date before the others open, so no pooled connection
  // sees a half-built schema.
  all_.push_back(std::make_unique<SqliteConnection>(file));
  SqliteConnection& first = *all_.front();
  first.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  {
    // The version is read inside the write transaction, so two processes starting on the same file
    // cannot both apply a migration. A failure in any migration undoes them all.
    Transaction tx(first);
    sqlite3_stmt* s = first.Prepare("SELECT max(version) FROM schema_version");
    // max() over an empty table still yields one row holding NULL, which reads as 0: a new
    // database.
    int version = first.Step(s) ? sqlite3_column_int(s, 0) : 0;
    sqlite3_reset(s);
    const int known = static_cast<int>(std::size(kMigrations));
    if (version > known)
      throw std::runtime_error("the database " + file.string() + " has schema version " +
                               std::to_string(version) + ", newer than this server knows (" +
                               std::to_string(known) + ")");
    // Entry v leads to version v + 1. A new file runs entries 0 and 1 and records 1 and 2; a file
    // at version 1 runs only entry 1. New migrations therefore go at the end, and existing entries
    // keep their places.
    for (int v = version; v < known; ++v) {
      first.Exec(kMigrations[v]);
      sqlite3_stmt* put = first.Prepare("INSERT INTO schema_version (version) VALUES (?1)");
      Bind(put, 1, static_cast<std::int64_t>(v + 1));
      first.Step(put);
    }
    tx.Commit();
  }
  // The first connection counts toward the total: with 4 requested, this opens 3 more. A request
  // below 1 still leaves one in the pool.
  for (int i = 1; i < connections; ++i) all_.push_back(std::make_unique<SqliteConnection>(file));
  for (auto& c : all_) idle_.push_back(c.get());
  // Kept out of the pool, so checkpoints neither wait for a lease nor take a connection from a
  // request.
  checkpointConnection_ = std::make_unique<SqliteConnection>(file);
  checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

void SqliteStorage::CheckpointLoop() {
  // The lock is held except while waiting, so the destructor cannot set stopping_ between the
  // check and the wait and have its wake-up lost. An early or spurious wake-up merely brings a
  // checkpoint forward.
  std::unique_lock lock(checkpointMutex_);
  while (!stopping_) {
    checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
    if (stopping_) break;
    // A passive checkpoint copies what no reader still needs and never blocks a writer.
    sqlite3_wal_checkpoint_v2(checkpointConnection_->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                              nullptr, nullptr);
  }
}

SqliteStorage::~SqliteStorage() {
  {
    std::lock_guard lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWake_.notify_all();
  // The thread must have ended before its connection is closed on the next line. All leases must
  // be back by now too, since the pool's connections are destroyed below.
  checkpointer_.join();
  checkpointConnection_.reset();
  // A clean close of the last connection folds the write-ahead log back into the database file.
  idle_.clear();
  all_.clear();
}

int SqliteStorage::SchemaVersion() {
  Lease c(*this);
  sqlite3_stmt* s = c->Prepare("SELECT max(version) FROM schema_version");
  int version = c->Step(s) ? sqlite3_column_int(s, 0) : 0;
  sqlite3_reset(s);
  return version;
}

// Checks and inserts under one write transaction. On a clash nothing is stored and *created is
// left alone; created may be null when the caller does not need the row.
Clash SqliteStorage::CreateAccount(const NewAccount& a, Account* created) {
  WriteLease c(*this);
  Transaction tx(*c);
  // No account exists to leave out yet; automatically assigned row ids start at 1, so 0 matches
  // none.
  Clash clash = FindClash(*c, 0, a.username, a.email);
  if (clash.any()) return clash;
  sqlite3_stmt* s = c->Prepare(
      "INSERT INTO accounts (uuid, username, email, mobile, password_hash, guest, guest_device) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  Bind(s, 1, a.uuid);
  Bind(s, 2, a.username);
  BindOrNull(s, 3, a.email);
  Bind(s, 4, a.mobile);
  Bind(s, 5, a.passwordHash);
  Bind(s, 6, static_cast<std::int64_t>(a.guest ? 1 : 0));
  BindOrNull(s, 7, a.guestDevice);
  bool unique = false;
  c->Step(s, &unique);
  if (unique) {
    // Only the uuid or the guest device can clash here; both are the caller's to retry.
    clash.username = true;
    return clash;
  }
  // Read before any other insert on this connection could replace it.
  std::int64_t id = sqlite3_last_insert_rowid(c->db());
  tx.Commit();
  // Reads the row back so that the caller gets the column defaults too, such as a zero score. The
  // write turn is still held, so no other writer of this process has changed it in between.
  if (created) {
    sqlite3_stmt* r =
        c->Prepare("SELECT id, uuid, username, coalesce(email, ''), mobile, password_hash, "
                   "email_confirmed, guest, total_score, run FROM accounts WHERE id = ?1");
    Bind(r, 1, id);
    if (c->Step(r)) *created = ReadAccount(r);
    sqlite3_reset(r);
  }
  return clash;
}

namespace {
std::optional<Account> FindOne(SqliteConnection& c, const char* sql, const std::string& key) {
  sqlite3_stmt* s = c.Prepare(sql);
  Bind(s, 1, key);
  std::optional<Account> found;
  // The row is copied out before the reset, which invalidates the column values and ends the read;
  // a read left open would keep checkpoints from finishing.
  if (c.Step(s)) found = ReadAccount(s);
  sqlite3_reset(s);
  return found;
}
}  // namespace

std::optional<Account> SqliteStorage::FindByUuid(const std::string& uuid) {
  Lease c(*this);
  return FindOne(*c,
                 "SELECT id, uuid, username, coalesce(email, ''), mobile, password_hash, "
                 "email_confirmed, guest, total_score, run FROM accounts WHERE uuid = ?1",
                 uuid);
}

std::optional<Account> SqliteStorage::FindByLogin(const std::string& usernameOrEmail) {
  Lease c(*this);
  auto found = FindOne(*c,
                       "SELECT id, uuid, username, coalesce(email, ''), mobile, password_hash, "
                       "email_confirmed, guest, total_score, run FROM accounts "
                       "WHERE username = ?1",
                       usernameOrEmail);
  if (found) return found;
  return FindOne(*c,
                 "SELECT id, uuid, username, coalesce(email, ''), mobile, password_hash, "
                 "email_confirmed, guest, total_score, run FROM accounts WHERE email = lower(?1)",
                 usernameOrEmail);
}

// The column is unique, so at most one account matches. Accounts without a device hold NULL, which
// equals nothing, and are not found by an empty text.
std::optional<Account> SqliteStorage::FindGuestByDevice(const std::string& device) {
  Lease c(*this);
  return FindOne(*c,
                 "SELECT id, uuid, username, coalesce(email, ''), mobile, password_hash, "
                 "email_confirmed, guest, total_score, run FROM accounts "
                 "WHERE guest_device = ?1",
                 device);
}

Clash SqliteStorage::UpdateProfile(std::int64_t id, const std::string& username,
                                   const std::string& email, const std::string& mobile) {
  WriteLease c(*this);
  Transaction tx(*c);
  Clash clash = FindClash(*c, id, username, email);
  if (clash.any()) return clash;
  sqlite3_stmt* s = c->Prepare(
      "UPDATE accounts SET username = ?2, mobile = ?4, "
      "email_confirmed = CASE WHEN coalesce(email, '') = ?3 THEN email_confirmed ELSE 0 END, "
      "email = nullif(?3, '') WHERE id = ?1");
  Bind(s, 1, id);
  Bind(s, 2, username);
  Bind(s, 3, email);
  Bind(s, 4, mobile);
  c->Step(s);
  tx.Commit();
  return clash;
}

// Changes the password and signs out the other devices in one transaction, so old tokens do not
// outlive the old password. The token whose hash matches keepTokenHash stays; if none matches, all
// of the account's tokens go.
void SqliteStorage::SetPassword(std::int64_t id, const std::string& hash,
                                const std::string& keepTokenHash) {
  WriteLease c(*this);
  Transaction tx(*c);
  sqlite3_stmt* s = c->Prepare("UPDATE accounts SET password_hash = ?2 WHERE id = ?1");
  Bind(s, 1, id);
  Bind(s, 2, hash);
  c->Step(s);
  s = c->Prepare("DELETE FROM tokens WHERE account_id = ?1 AND token_hash <> ?2");
  Bind(s, 1, id);
  Bind(s, 2, keepTokenHash);
  c->Step(s);
  tx.Commit();
}

void SqliteStorage::ConfirmEmail(std::int64_t id) {
  WriteLease c(*this);
  sqlite3_stmt* s = c->Prepare("UPDATE accounts SET email_confirmed = 1 WHERE id = ?1");
  Bind(s, 1, id);
  c->Step(s);
}

void SqliteStorage::PutToken(std::int64_t id, const std::string& device,
                             const std::string& tokenHash) {
  WriteLease c(*this);
  // One token per account and device: a new login on the same device replaces the old hash instead
  // of adding a row.
  sqlite3_stmt* s = c->Prepare(
      "INSERT INTO tokens (account_id, device, token_hash) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (account_id, device) DO UPDATE SET token_hash = excluded.token_hash");
  Bind(s, 1, id);
  Bind(s, 2, device);
  Bind(s, 3, tokenHash);
  c->Step(s);
}

std::vector<std::string> SqliteStorage::TokenHashes(std::int64_t id) {
  Lease c(*this);
  sqlite3_stmt* s = c->Prepare("SELECT token_hash FROM tokens WHERE account_id = ?1");
  Bind(s, 1, id);
  std::vector<std::string> hashes;
  while (c->Step(s)) hashes.push_back(Text(s, 0));
  return hashes;
}

namespace {
// Touches two tables, because the score and run live in accounts, where the leaderboard index
// needs them. The caller must hold a transaction, or a failure between the two writes would leave
// them disagreeing.
void WriteProgress(SqliteConnection& c, std::int64_t id, const Progress& p) {
  sqlite3_stmt* s = c.Prepare(
      "INSERT INTO progress (account_id, level_index, group_index, level_scores, gun_info, coin) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (account_id) DO UPDATE SET "
      "level_index = excluded.level_index, group_index = excluded.group_index, "
      "level_scores = excluded.level_scores, gun_info = excluded.gun_info, coin = excluded.coin");
  Bind(s, 1, id);
  Bind(s, 2, static_cast<std::int64_t>(p.levelIndex));
  Bind(s, 3, static_cast<std::int64_t>(p.groupIndex));
  Bind(s, 4, p.levelScores);
  Bind(s, 5, p.gunInfo);
  Bind(s, 6, p.coin);
  c.Step(s);
  s = c.Prepare("UPDATE accounts SET total_score = ?2, run = ?3 WHERE id = ?1");
  Bind(s, 1, id);
  Bind(s, 2, p.totalScore);
  Bind(s, 3, p.run);
  c.Step(s);
}
}  // namespace

void SqliteStorage::SaveProgress(std::int64_t id, const Progress& p) {
  WriteLease c(*this);
  Transaction tx(*c);
  WriteProgress(*c, id, p);
  tx.Commit();
}

std::optional<Progress> SqliteStorage::LoadProgress(std::int64_t id) {
  Lease c(*this);
  // The join collects both halves in one statement, hence from one snapshot. An account that has
  // never saved progress has no row here and gives nullopt, whatever its score.
  sqlite3_stmt* s = c->Prepare(
      "SELECT p.level_index, p.group_index, p.level_scores, p.gun_info, a.total_score, p.coin, "
      "a.run FROM progress p JOIN accounts a ON a.id = p.account_id WHERE p.account_id = ?1");
  Bind(s, 1, id);
  std::optional<Progress> found;
  if (c->Step(s)) {
    Progress p;
    p.levelIndex = sqlite3_column_int(s, 0);
    p.groupIndex = sqlite3_column_int(s, 1);
    p.levelScores = Text(s, 2);
    p.gunInfo = Text(s, 3);
    p.totalScore = sqlite3_column_int64(s, 4);
    p.coin = sqlite3_column_int64(s, 5);
    p.run = sqlite3_column_int64(s, 6);
    found = p;
  }
  sqlite3_reset(s);
  return found;
}

std::vector<RankedPlayer> SqliteStorage::TopScores(int offset, int limit) {
  Lease c(*this);
  // The order matches the accounts_rank index, so no sort is needed. Equal scores are ranked by
  // id, lower first, which keeps page boundaries stable: offset 20 with limit 10 gives ranks 21 to
  // 30.
  sqlite3_stmt* s = c->Prepare(
      "SELECT username, total_score FROM accounts ORDER BY total_score DESC, id "
      "LIMIT ?1 OFFSET ?2");
  Bind(s, 1, static_cast<std::int64_t>(limit));
  Bind(s, 2, static_cast<std::int64_t>(offset));
  std::vector<RankedPlayer> rows;
  while (c->Step(s)) rows.push_back({Text(s, 0), sqlite3_column_int64(s, 1)});
  return rows;
}

void SqliteStorage::PutMailToken(MailTokenKind kind, const std::string& tokenHash,
                                 std::int64_t id, std::int64_t expiresAt) {
  WriteLease c(*this);
  sqlite3_stmt* s = c->Prepare(
      "INSERT INTO mail_tokens (token_hash, kind, account_id, expires_at) VALUES (?1, ?2, ?3, ?4)");
  Bind(s, 1, tokenHash);
  Bind(s, 2, static_cast<std::int64_t>(kind));
  Bind(s, 3, id);
  Bind(s, 4, expiresAt);
  c->Step(s);
}

std::optional<std::int64_t> SqliteStorage::TakeMailToken(MailTokenKind kind,
                                                         const std::string& tokenHash,
                                                         std::int64_t now) {
  WriteLease c(*this);
  // Deleting and reading in one statement makes the token single-use: of two requests with the
  // same token, only one gets the row.
  sqlite3_stmt* s = c->Prepare(
      "DELETE FROM mail_tokens WHERE token_hash = ?1 AND kind = ?2 RETURNING account_id, "
      "expires_at");
  Bind(s, 1, tokenHash);
  Bind(s, 2, static_cast<std::int64_t>(kind));
  std::optional<std::int64_t> id;
  // An expired token is deleted as well but yields nullopt. One that expires at 100 is already
  // refused when now is 100.
  if (c->Step(s) && sqlite3_column_int64(s, 1) > now) id = sqlite3_column_int64(s, 0);
  // Stepping to the end finishes the statement, and with it the implicit transaction that makes
  // the deletion last.
  while (c->Step(s)) {
  }
  return id;
}

// Applies the same expiry rule as TakeMailToken but leaves the token in place, so it can still be
// taken afterwards.
std::optional<std::int64_t> SqliteStorage::PeekMailToken(MailTokenKind kind,
                                                         const std::string& tokenHash,
                                                         std::int64_t now) {
  Lease c(*this);
  sqlite3_stmt* s = c->Prepare(
      "SELECT account_id FROM mail_tokens WHERE token_hash = ?1 AND kind = ?2 AND "
      "expires_at > ?3");
  Bind(s, 1, tokenHash);
  Bind(s, 2, static_cast<std::int64_t>(kind));
  Bind(s, 3, now);
  std::optional<std::int64_t> id;
  if (c->Step(s)) id = sqlite3_column_int64(s, 0);
  sqlite3_reset(s);
  return id;
}

int SqliteStorage::CountFailures(const std::string& key, std::int64_t since) {
  Lease c(*this);
  // The bound is inclusive, and the index on (key, at) answers this without scanning other keys.
  sqlite3_stmt* s = c->Prepare("SELECT count(*) FROM login_failures WHERE key = ?1 AND at >= ?2");
  Bind(s, 1, key);
  Bind(s, 2, since);
  int n = c->Step(s) ? sqlite3_column_int(s, 0) : 0;
  sqlite3_reset(s);
  return n;
}

void SqliteStorage::AddFailure(const std::string& key, std::int64_t at) {
  WriteLease c(*this);
  sqlite3_stmt* s = c->Prepare("INSERT INTO login_failures (key, at) VALUES (?1, ?2)");
  Bind(s, 1, key);
  Bind(s, 2, at);
  c->Step(s);
}

void SqliteStorage::ClearFailures(const std::string& key) {
  WriteLease c(*this);
  sqlite3_stmt* s = c->Prepare("DELETE FROM login_failures WHERE key = ?1");
  Bind(s, 1, key);
  c->Step(s);
}

// Both comparisons are strict, so rows stamped exactly at the cutoff stay. The one cutoff serves
// both tables, and each delete commits by itself.
void SqliteStorage::Prune(std::int64_t before) {
  WriteLease c(*this);
  sqlite3_stmt* s = c->Prepare("DELETE FROM login_failures WHERE at < ?1");
  Bind(s, 1, before);
  c->Step(s);
  s = c->Prepare("DELETE FROM mail_tokens WHERE expires_at < ?1");
  Bind(s, 1, before);
  c->Step(s);
}

// Inserts accounts with already confirmed emails, each with its progress. The lists are matched by
// position, so progress needs at least as many entries as accounts. No clash flag is passed to
// Step: a duplicate name, email or uuid throws, and the whole batch is rolled back.
void SqliteStorage::SeedAccounts(const std::vector<NewAccount>& accounts,
                                 const std::vector<Progress>& progress) {
  WriteLease c(*this);
  Transaction tx(*c);
  for (size_t i = 0; i < accounts.size(); ++i) {
    const NewAccount& a = accounts[i];
    const Progress& p = progress[i];
    sqlite3_stmt* s = c->Prepare(
        "INSERT INTO accounts (uuid, username, email, mobile, password_hash, email_confirmed, "
        "total_score, run) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7)");
    Bind(s, 1, a.uuid);
    Bind(s, 2, a.username);
    BindOrNull(s, 3, a.email);
    Bind(s, 4, a.mobile);
    Bind(s, 5, a.passwordHash);
    Bind(s, 6, p.totalScore);
    Bind(s, 7, p.run);
    c->Step(s);
    // Taken before the progress insert, which sets the last row id itself.
    std::int64_t id = sqlite3_last_insert_rowid(c->db());
    s = c->Prepare(
        "INSERT INTO progress (account_id, level_index, group_index, level_scores, gun_info, "
        "coin) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Bind(s, 1, id);
    Bind(s, 2, static_cast<std::int64_t>(p.levelIndex));
    Bind(s, 3, static_cast<std::int64_t>(p.groupIndex));
    Bind(s, 4, p.levelScores);
    Bind(s, 5, p.gunInfo);
    Bind(s, 6, p.coin);
    c->Step(s);
  }
  tx.Commit();
}

}  // namespace backend
