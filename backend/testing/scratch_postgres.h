// A private PostgreSQL server for the storage tests and the load run: a fresh cluster in a
// temporary folder, reachable only through a Unix socket in that folder, stopped and removed on
// destruction. PostgreSQL refuses to run as root, so under root it runs as the unprivileged user
// "nobody".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace backend_testing {

struct ScratchPostgresOptions {
  // Tests need no durability; the load run keeps PostgreSQL's defaults so its figures hold.
  bool durable = false;
  std::string sharedBuffers = "128MB";
};

class ScratchPostgres {
 public:
  // Throws std::runtime_error with the tools' output when the server cannot be made or started.
  explicit ScratchPostgres(const ScratchPostgresOptions& options = {});
  ~ScratchPostgres();
  ScratchPostgres(const ScratchPostgres&) = delete;
  ScratchPostgres& operator=(const ScratchPostgres&) = delete;

  // A libpq connection string for a database of this server.
  std::string ConnectionString(const std::string& database = "postgres") const;
  // Creates the database unless it exists already.
  void EnsureDatabase(const std::string& database);
  // Ends every server process serving the database, as a crash or a restart would.
  void DropConnections(const std::string& database);
  // Processor seconds used so far by the server's processes: the postmaster, the backends of the
  // connections and the background workers, those that have ended included.
  double CpuSeconds() const;
  // Runs one statement as the cluster's owner; gives the first value of the answer.
  std::string Query(const std::string& sql, const std::string& database = "postgres");

 private:
  void Tool(const std::string& name, const std::vector<std::string>& args);
  std::filesystem::path folder_;
  bool started_ = false;
};

}  // namespace backend_testing
