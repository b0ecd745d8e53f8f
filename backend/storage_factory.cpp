// Chooses the storage backend.
#include "storage_factory.h"

#include <algorithm>
#include <stdexcept>

#include "postgres_storage.h"
#include "sqlite_storage.h"

namespace backend {

// An empty database setting selects SQLite, any other text PostgreSQL; the worker count sizes
// either pool, held to 2 through 64, so 1 worker gets 2 connections.
std::unique_ptr<Storage> MakeStorage(const Settings& settings) {
  const int connections = std::clamp(settings.workers, 2, 64);
  if (!settings.database.empty())
    return std::make_unique<PostgresStorage>(settings.database, connections);
  return std::make_unique<SqliteStorage>(settings.dataDir / "featherfall.db", connections);
}

}  // namespace backend
