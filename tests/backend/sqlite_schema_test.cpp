// The SQLite store's schema versions: an older file is brought up to date when it is opened,
// keeping its data, and a file from a newer server is refused with a clear reason.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "sqlite_storage.h"
#include "support/temp_store.h"

namespace backend_test {
namespace {

// Runs SQL on the file directly, as another tool would.
void Execute(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string IndexSql(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'accounts_rank'", -1, &s,
                     nullptr);
  std::string sql;
  if (sqlite3_step(s) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return sql;
}

class SqliteSchema : public testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeTempFolder(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path file() const { return folder_ / "featherfall.db"; }
  std::filesystem::path folder_;
};

TEST_F(SqliteSchema, AnOlderFileIsMigratedAndKeepsItsAccounts) {
  int latest = 0;
  {
    backend::SqliteStorage store(file(), 2);
    latest = store.SchemaVersion();
    backend::Account created;
    ASSERT_FALSE(store.CreateAccount({"uuid-1", "Robin", "robin@wood.org", "", "", false, ""},
                                     &created)
                     .any());
  }
  ASSERT_GE(latest, 2);
  // Back to the first version's leaderboard index, as a server of that version left it.
  Execute(file(),
          "DROP INDEX accounts_rank; CREATE INDEX accounts_rank ON accounts (total_score DESC, id);"
          "DELETE FROM schema_version WHERE version > 1;");
  EXPECT_EQ(IndexSql(file()).find("username"), std::string::npos);

  backend::SqliteStorage store(file(), 2);
  EXPECT_EQ(store.SchemaVersion(), latest);
  EXPECT_NE(IndexSql(file()).find("username"), std::string::npos);
  EXPECT_EQ(store.FindByLogin("Robin")->uuid, "uuid-1");
}

TEST_F(SqliteSchema, AFileFromANewerServerIsRefused) {
  { backend::SqliteStorage store(file(), 2); }
  Execute(file(), "INSERT INTO schema_version (version) VALUES (999);");
  try {
    backend::SqliteStorage store(file(), 2);
    FAIL() << "a newer schema was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("newer than this server knows"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace backend_test
