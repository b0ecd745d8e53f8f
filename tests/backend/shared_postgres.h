// The one private PostgreSQL server of the backend tests, started when a test first asks for it
// and stopped when the tests end. Each test gets a database of its own on it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "postgres_storage.h"
#include "scratch_postgres.h"

namespace backend_test {

backend_testing::ScratchPostgres& SharedPostgres();

// The database of a test folder (created when missing), named after the folder.
std::string PostgresDatabaseFor(const std::filesystem::path& folder);

// A PostgreSQL store on the test folder's database.
std::unique_ptr<backend::PostgresStorage> OpenPostgres(const std::filesystem::path& folder,
                                                       int connections = 3);

}  // namespace backend_test
