// The one storage interface of the game server. Every query the server makes goes through it, so
// the embedded SQLite store and the PostgreSQL store for many players answer exactly alike; the
// contract tests in tests/backend hold both to it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// The store cannot be reached (a lost database connection, a locked file past its wait): the
// exchange answers 503 and nothing of it stays written.
struct StorageUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Account {
  std::int64_t id = 0;
  std::string uuid;
  std::string username;
  std::string email;   // lower case; empty for a guest that never gave one
  std::string mobile;
  std::string passwordHash;  // argon2id string; empty when the account has no password
  bool emailConfirmed = false;
  bool guest = false;
  std::int64_t totalScore = 0;
  std::int64_t run = 0;
};

struct NewAccount {
  std::string uuid;
  std::string username;
  std::string email;
  std::string mobile;
  std::string passwordHash;
  bool guest = false;
  std::string guestDevice;  // the device a guest account belongs to
};

// The whole progress of an account as the game uploaded it last.
struct Progress {
  int levelIndex = 0;
  int groupIndex = 0;
  std::string levelScores;  // the level progress document, compact JSON text
  std::string gunInfo;      // the gun inventory document, compact JSON text
  std::int64_t totalScore = 0;
  std::int64_t coin = 0;
  std::int64_t run = 0;
};

struct RankedPlayer {
  std::string username;
  std::int64_t totalScore = 0;
};

// Which unique value of another account a create or profile change collides with.
struct Clash {
  bool username = false;
  bool email = false;
  bool any() const { return username || email; }
};

enum class MailTokenKind { confirmEmail = 1, resetPassword = 2 };

class Storage {
 public:
  virtual ~Storage() = default;

  // Creates the account, or reports the clash and creates nothing. Fills *created on success.
  virtual Clash CreateAccount(const NewAccount& account, Account* created) = 0;
  virtual std::optional<Account> FindByUuid(const std::string& uuid) = 0;
  // By user name (exact) or by e-mail address (lower case).
  virtual std::optional<Account> FindByLogin(const std::string& usernameOrEmail) = 0;
  virtual std::optional<Account> FindGuestByDevice(const std::string& device) = 0;

  // Profile change. A changed e-mail address becomes unconfirmed. Reports a clash and changes
  // nothing then.
  virtual Clash UpdateProfile(std::int64_t accountId, const std::string& username,
                              const std::string& email, const std::string& mobile) = 0;
  // Sets the password and ends every token of the account but keepTokenHash ("" ends all).
  virtual void SetPassword(std::int64_t accountId, const std::string& passwordHash,
                           const std::string& keepTokenHash) = 0;
  virtual void ConfirmEmail(std::int64_t accountId) = 0;

  // One token per device: a new token for a device replaces that device's old one.
  virtual void PutToken(std::int64_t accountId, const std::string& device,
                        const std::string& tokenHash) = 0;
  virtual std::vector<std::string> TokenHashes(std::int64_t accountId) = 0;

  // Stores the progress and the account's total score and run counter together.
  virtual void SaveProgress(std::int64_t accountId, const Progress& progress) = 0;
  virtual std::optional<Progress> LoadProgress(std::int64_t accountId) = 0;

  // Accounts by total score, highest first; equal scores in the order the accounts were made.
  virtual std::vector<RankedPlayer> TopScores(int offset, int limit) = 0;

  // One-time links: stored as a hash, taken at most once and only before they expire.
  virtual void PutMailToken(MailTokenKind kind, const std::string& tokenHash,
                            std::int64_t accountId, std::int64_t expiresAt) = 0;
  virtual std::optional<std::int64_t> TakeMailToken(MailTokenKind kind,
                                                    const std::string& tokenHash,
                                                    std::int64_t now) = 0;
  // The account of a link that could still be taken, leaving it in place.
  virtual std::optional<std::int64_t> PeekMailToken(MailTokenKind kind,
                                                    const std::string& tokenHash,
                                                    std::int64_t now) = 0;

  // Failed logins, counted per key (a user name or a client address) since a given time. The
  // counters live in the store so that several server processes share them.
  virtual int CountFailures(const std::string& key, std::int64_t since) = 0;
  virtual void AddFailure(const std::string& key, std::int64_t at) = 0;
  virtual void ClearFailures(const std::string& key) = 0;
  // Drops failures and expired links older than the given time.
  virtual void Prune(std::int64_t before) = 0;

  // The schema version the store is at once it is open.
  virtual int SchemaVersion() = 0;
};

}  // namespace backend
