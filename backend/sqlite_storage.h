// The embedded store: one SQLite file in the server's data folder, in WAL mode, with a small pool
// of connections so that readers never wait for each other.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "storage.h"

namespace backend {

class SqliteConnection;

class SqliteStorage final : public Storage {
 public:
  // Opens (creating when missing) the database file and brings its schema up to date. Throws
  // std::runtime_error with a clear reason when the file cannot be opened or migrated.
  SqliteStorage(const std::filesystem::path& file, int connections);
  ~SqliteStorage() override;

  Clash CreateAccount(const NewAccount& account, Account* created) override;
  std::optional<Account> FindByUuid(const std::string& uuid) override;
  std::optional<Account> FindByLogin(const std::string& usernameOrEmail) override;
  std::optional<Account> FindGuestByDevice(const std::string& device) override;
  Clash UpdateProfile(std::int64_t accountId, const std::string& username,
                      const std::string& email, const std::string& mobile) override;
  void SetPassword(std::int64_t accountId, const std::string& passwordHash,
                   const std::string& keepTokenHash) override;
  void ConfirmEmail(std::int64_t accountId) override;
  void PutToken(std::int64_t accountId, const std::string& device,
                const std::string& tokenHash) override;
  std::vector<std::string> TokenHashes(std::int64_t accountId) override;
  void SaveProgress(std::int64_t accountId, const Progress& progress) override;
  std::optional<Progress> LoadProgress(std::int64_t accountId) override;
  std::vector<RankedPlayer> TopScores(int offset, int limit) override;
  void PutMailToken(MailTokenKind kind, const std::string& tokenHash, std::int64_t accountId,
                    std::int64_t expiresAt) override;
  std::optional<std::int64_t> TakeMailToken(MailTokenKind kind, const std::string& tokenHash,
                                            std::int64_t now) override;
  std::optional<std::int64_t> PeekMailToken(MailTokenKind kind, const std::string& tokenHash,
                                            std::int64_t now) override;
  int CountFailures(const std::string& key, std::int64_t since) override;
  void AddFailure(const std::string& key, std::int64_t at) override;
  void ClearFailures(const std::string& key) override;
  void Prune(std::int64_t before) override;
  int SchemaVersion() override;

  // Bulk loading for benchmarks: many accounts with progress in one transaction.
  void SeedAccounts(const std::vector<NewAccount>& accounts, const std::vector<Progress>& progress);

 private:
  class Lease;
  class WriteLease;
  void CheckpointLoop();
  std::unique_ptr<SqliteConnection> checkpointConnection_;
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::mutex writeMutex_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<SqliteConnection*> idle_;
  std::vector<std::unique_ptr<SqliteConnection>> all_;
};

}  // namespace backend
