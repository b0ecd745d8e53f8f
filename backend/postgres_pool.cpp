// The PostgreSQL connections and their pool.
#include "postgres_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace backend {
namespace {

// An exchange waits this long for a free connection before answering that the store is busy.
constexpr auto kLeaseWait = std::chrono::seconds(10);

std::string Reason(PGconn* conn, PGresult* result) {
  std::string why = result ? PQresultErrorMessage(result) : "";
  if (why.empty() && conn) why = PQerrorMessage(conn);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  return why.empty() ? "unknown error" : why;
}

// Errors that say the database is out of reach or overloaded for now, rather than that the
// statement is wrong: connection failures, shutdowns, resource limits, lost serialisation races.
bool Transient(const char* sqlstate) {
  if (!sqlstate) return false;
  return std::strncmp(sqlstate, "08", 2) == 0 || std::strncmp(sqlstate, "57P", 3) == 0 ||
         std::strncmp(sqlstate, "53", 2) == 0 || std::strncmp(sqlstate, "40", 2) == 0 ||
         std::strcmp(sqlstate, "25P03") == 0;
}

// The store's statements are all fixed lookups: one generic plan each, made once per connection,
// rather than planning the leaderboard's LIMIT and OFFSET anew on every page (which costs more than
// running it). The operator's own server options (from the connection string, else PGOPTIONS, as
// libpq takes them) follow ours, so they add to it rather than drop it, and win where both set one.
std::string ServerOptions(const std::string& conninfo) {
  std::string options = "-c plan_cache_mode=force_generic_plan";
  std::string theirs;
  if (PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), nullptr)) {
    for (const PQconninfoOption* o = parsed; o->keyword; ++o)
      if (std::strcmp(o->keyword, "options") == 0 && o->val) theirs = o->val;
    PQconninfoFree(parsed);
  }
  if (theirs.empty())
    if (const char* environment = std::getenv("PGOPTIONS")) theirs = environment;
  if (!theirs.empty()) options += " " + theirs;
  return options;
}

}  // namespace

PgResult::PgResult(std::shared_ptr<PGresult> shared, int first, int count)
    : result_(std::move(shared)),
      first_(first),
      rows_(std::max(0, std::min(count, PQntuples(result_.get()) - first))) {}

std::int64_t PgResult::Int(int row, int column) const {
  return std::strtoll(PQgetvalue(result_.get(), first_ + row, column), nullptr, 10);
}

PgConnection::PgConnection(const std::string& conninfo) : conninfo_(conninfo) { Open(); }

PgConnection::~PgConnection() { Discard(); }

void PgConnection::Discard() {
  if (cancel_) PQfreeCancel(cancel_);
  cancel_ = nullptr;
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  prepared_.clear();
}

void PgConnection::CancelRunning() {
  char why[256];
  if (cancel_) PQcancel(cancel_, why, sizeof why);
}

void PgConnection::Open() {
  Discard();
  // Our defaults come first, so that the operator's connection string overrides them; the server
  // options come last, as ours joined with the operator's.
  const std::string options = ServerOptions(conninfo_);
  const char* keys[] = {"connect_timeout", "application_name", "keepalives_idle",
                        "tcp_user_timeout", "dbname", "options", nullptr};
  const char* values[] = {"5", "featherfall-server", "30", "10000", conninfo_.c_str(),
                          options.c_str(), nullptr};
  conn_ = PQconnectdbParams(keys, values, 1);
  if (!conn_) throw StorageUnavailable("database: out of memory");
  if (PQstatus(conn_) != CONNECTION_OK)
    throw StorageUnavailable("database: cannot connect: " + Reason(conn_, nullptr));
  // Notices (such as "relation already exists, skipping") are not the operator's concern.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  cancel_ = PQgetCancel(conn_);
}

bool PgConnection::Broken() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

void PgConnection::EnsureOpen() {
  if (Broken()) Open();
}

void PgConnection::Settle() {
  if (Broken()) return;
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) {
    PGresult* r = PQexec(conn_, "ROLLBACK");
    PQclear(r);
  }
}

void PgConnection::Fail(PGresult* result, const std::string& what) {
  std::rethrow_exception(Error(result, what));
}

std::exception_ptr PgConnection::Error(PGresult* result, const std::string& what) {
  const char* sqlstate = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string why = what + ": " + Reason(conn_, result);
  if (sqlstate && std::strcmp(sqlstate, "23505") == 0) {
    const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
    std::string name = constraint ? constraint : "";
    PQclear(result);
    return std::make_exception_ptr(PgUniqueViolation(name));
  }
  const bool transient = Broken() || !result || Transient(sqlstate);
  PQclear(result);
  if (transient) return std::make_exception_ptr(StorageUnavailable("database: " + why));
  return std::make_exception_ptr(std::runtime_error("database: " + why));
}

void PgConnection::Prepare(const PgStatement& statement) {
  if (prepared_.count(statement.name)) return;
  PGresult* r = PQprepare(conn_, statement.name, statement.sql, 0, nullptr);
  if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) Fail(r, std::string("preparing ") + statement.name);
  PQclear(r);
  prepared_.insert(statement.name);
}

PgResult PgConnection::Run(const PgStatement& statement, const std::vector<PgParam>& params) {
  Prepare(statement);
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
  PGresult* r = PQexecPrepared(conn_, statement.name, static_cast<int>(values.size()),
                               values.data(), nullptr, nullptr, 0);
  const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Fail(r, statement.name);
  return PgResult(r);
}

void PgConnection::Exec(const std::string& sql) {
  PGresult* r = PQexec(conn_, sql.c_str());
  const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Fail(r, "running " + sql.substr(0, 40));
  PQclear(r);
}

PgPool::PgPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {
  try {
    all_.push_back(std::make_unique<PgConnection>(conninfo_));
  } catch (const StorageUnavailable& e) {
    throw std::runtime_error(e.what());
  }
  idle_.push_back(all_.front().get());
}

PgPool::~PgPool() = default;

PgPool::Lease::Lease(PgPool& pool) : pool_(pool) {
  std::unique_lock lock(pool_.mutex_);
  const bool free = pool_.freed_.wait_for(lock, kLeaseWait, [&] {
    return !pool_.idle_.empty() ||
           static_cast<int>(pool_.all_.size()) + pool_.opening_ < pool_.size_;
  });
  if (!free) throw StorageUnavailable("database: every connection is busy");
  if (!pool_.idle_.empty()) {
    c_ = pool_.idle_.back();
    pool_.idle_.pop_back();
    lock.unlock();
    try {
      c_->EnsureOpen();
    } catch (...) {
      // The connection goes back as it is, to be opened again by a later exchange.
      lock.lock();
      pool_.idle_.push_back(c_);
      pool_.freed_.notify_one();
      throw;
    }
    return;
  }
  // A new connection, opened outside the lock so that other exchanges go on meanwhile.
  ++pool_.opening_;
  lock.unlock();
  std::unique_ptr<PgConnection> fresh;
  try {
    fresh = std::make_unique<PgConnection>(pool_.conninfo_);
  } catch (...) {
    lock.lock();
    --pool_.opening_;
    pool_.freed_.notify_one();
    throw;
  }
  lock.lock();
  --pool_.opening_;
  c_ = fresh.get();
  pool_.all_.push_back(std::move(fresh));
}

PgPool::Lease::~Lease() {
  c_->Settle();
  {
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(c_);
  }
  pool_.freed_.notify_one();
}

PgTransaction::~PgTransaction() {
  if (done_ || c_.Broken()) return;
  PGresult* r = PQexec(c_.raw(), "ROLLBACK");
  PQclear(r);
}

}  // namespace backend
