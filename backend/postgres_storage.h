// The store for many players: PostgreSQL, reached through a libpq connection string or URI and
// shared by any number of server processes. The server brings the schema up to date at start.
#pragma once

#include <string>
#include <vector>

#include "postgres_pool.h"
#include "postgres_read_batches.h"
#include "storage.h"

namespace backend {

class PostgresStorage final : public Storage {
 public:
  // Connects, then creates or migrates the schema. Throws std::runtime_error with the database's
  // reason when it cannot connect or the schema is newer than this server knows.
  PostgresStorage(const std::string& conninfo, int connections);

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

  // Bulk loading for benchmarks and imports: many accounts with progress in one transaction,
  // sent with COPY. FinishBulkLoad then refreshes the planner's statistics and visibility map.
  void SeedAccounts(const std::vector<NewAccount>& accounts, const std::vector<Progress>& progress);
  void FinishBulkLoad();

  // How the leaderboard page is read, as the planner tells it (for tests and operators).
  std::string ExplainTopScores(int offset, int limit);
  // The batches the single-statement reads go out in (for tests and operators).
  PgReadBatches& ReadBatches() { return reads_; }

 private:
  void Migrate();
  PgPool pool_;
  // The single-statement reads (a page, a player's progress, a sign-in's lookups) go out in
  // batches; writes and transactions borrow a connection of their own.
  PgReadBatches reads_;
};

}  // namespace backend
