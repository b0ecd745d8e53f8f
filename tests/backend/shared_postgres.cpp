// The backend tests' private PostgreSQL server.
#include "backend/shared_postgres.h"

#include <algorithm>
#include <cctype>

namespace backend_test {

backend_testing::ScratchPostgres& SharedPostgres() {
  // The static is built on the first call, so a run that never asks for PostgreSQL never
  // constructs the server, and each later call returns that same object.
  static backend_testing::ScratchPostgres server;
  return server;
}

std::string PostgresDatabaseFor(const std::filesystem::path& folder) {
  std::string name = "test_" + folder.filename().string();
  // A folder named "a-B.1" gives "test_a_b_1"; names differing only in case or punctuation would
  // share a database. The unsigned char parameter matters, since the cctype functions are
  // undefined for negative values.
  std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  SharedPostgres().EnsureDatabase(name);
  return name;
}

std::unique_ptr<backend::PostgresStorage> OpenPostgres(const std::filesystem::path& folder,
                                                       int connections) {
  const std::string database = PostgresDatabaseFor(folder);
  return std::make_unique<backend::PostgresStorage>(SharedPostgres().ConnectionString(database),
                                                    connections);
}

}  // namespace backend_test
