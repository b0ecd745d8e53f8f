// Connections to PostgreSQL for the game server: a pool sized to the request workers, each
// connection keeping its own prepared statements. A connection that breaks (the database restarted,
// the network dropped) fails its exchange with StorageUnavailable and is opened again when next
// borrowed, so the server rides out a database outage without exiting.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage.h"

namespace backend {

// A statement of the store, prepared once per connection under its name.
struct PgStatement {
  const char* name;
  const char* sql;
  // Its $1 and $2 are a LIMIT and an OFFSET into one stable order of rows, so reads of
  // neighbouring ranges that go out together can share one read of the range covering them.
  bool rangeOfOneOrder = false;
};

// A unique key of another row holds the value (SQLSTATE 23505); names the constraint.
struct PgUniqueViolation : std::runtime_error {
  explicit PgUniqueViolation(const std::string& constraintName)
      : std::runtime_error("unique violation: " + constraintName), constraint(constraintName) {}
  std::string constraint;
};

// A parameter in text form; nullopt is SQL NULL.
using PgParam = std::optional<std::string>;

class PgResult {
 public:
  explicit PgResult(PGresult* result)
      : result_(result, &PQclear), rows_(PQntuples(result)) {}
  // The rows from `first` on, at most `count` of them, of a result that other readers share.
  PgResult(std::shared_ptr<PGresult> shared, int first, int count);
  int Rows() const { return rows_; }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), first_ + row, column),
                       static_cast<size_t>(PQgetlength(result_.get(), first_ + row, column)));
  }
  std::int64_t Int(int row, int column) const;
  bool Bool(int row, int column) const {
    return PQgetvalue(result_.get(), first_ + row, column)[0] == 't';
  }

 private:
  std::shared_ptr<PGresult> result_;
  int first_ = 0;
  int rows_ = 0;
};

class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs a prepared statement. Throws StorageUnavailable when the database cannot be reached,
  // PgUniqueViolation on a unique key, std::runtime_error for any other failure.
  PgResult Run(const PgStatement& statement, const std::vector<PgParam>& params = {});
  // Runs plain SQL without parameters (transaction control, the schema).
  void Exec(const std::string& sql);
  // Prepares the statement on this connection unless it is already.
  void Prepare(const PgStatement& statement);

  // Opens the connection again when it broke; throws StorageUnavailable when it cannot.
  void EnsureOpen();
  bool Broken() const;
  // Ends whatever transaction a failed exchange left open, so the next one starts clean.
  void Settle();
  PGconn* raw() { return conn_; }
  [[noreturn]] void Fail(PGresult* result, const std::string& what);
  // The exception Fail would throw, for a failure that belongs to one of several waiting callers.
  // Takes the result.
  std::exception_ptr Error(PGresult* result, const std::string& what);
  // Closes a connection left in a state nobody can trust, so that it is opened anew when next
  // borrowed.
  void Discard();
  // Asks the database to stop what this connection runs now; safe from any thread while another
  // one waits on the connection.
  void CancelRunning();

 private:
  void Open();
  std::string conninfo_;
  PGconn* conn_ = nullptr;
  PGcancel* cancel_ = nullptr;
  std::set<std::string> prepared_;
};

class PgPool {
 public:
  // Checks the connection string by opening the first connection; throws std::runtime_error with
  // the server's reason when that fails. The others are opened as the load asks for them.
  PgPool(std::string conninfo, int size);
  ~PgPool();

  class Lease {
   public:
    explicit Lease(PgPool& pool);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PgConnection& operator*() { return *c_; }
    PgConnection* operator->() { return c_; }

   private:
    PgPool& pool_;
    PgConnection* c_ = nullptr;
  };

  int Size() const { return size_; }

 private:
  const std::string conninfo_;
  const int size_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PgConnection*> idle_;
  std::vector<std::unique_ptr<PgConnection>> all_;
  int opening_ = 0;
};

// A transaction that rolls back unless committed, so nothing half-written stays.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& c) : c_(c) { c_.Exec("BEGIN"); }
  ~PgTransaction();
  void Commit() {
    c_.Exec("COMMIT");
    done_ = true;
  }

 private:
  PgConnection& c_;
  bool done_ = false;
};

}  // namespace backend
