// The one private PostgreSQL server of the backend tests, started when a test first asks for it
// and stopped when the tests end. Each test gets a database of its own on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "postgres_storage.h"
#include "scratch_postgres.h"
#include "support/temp_store.h"

namespace backend_test {

backend_testing::ScratchPostgres& SharedPostgres();

// The database of a test folder (created when missing), named after the folder.
std::string PostgresDatabaseFor(const std::filesystem::path& folder);

// A PostgreSQL store on the test folder's database.
std::unique_ptr<backend::PostgresStorage> OpenPostgres(const std::filesystem::path& folder,
                                                       int connections = 3);

// A test with a folder and a database of its own on the shared server, both gone afterwards.
class PostgresDatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::MakeTempFolder();
    database_ = PostgresDatabaseFor(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string conninfo() const { return SharedPostgres().ConnectionString(database_); }

  std::filesystem::path folder_;
  std::string database_;
};

}  // namespace backend_test
