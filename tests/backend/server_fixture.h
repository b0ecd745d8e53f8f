// A real game server on a free port of 127.0.0.1, with its SQLite store and maildir in a
// temporary folder, and a client that posts URL-encoded forms the way the game does.
//
//     backend_test::RunningServer server;
//     auto answer = server.Post("checkVersion", {{"currentVersion", "1.0.0"}});
//     EXPECT_EQ(answer.json["status"], false);
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_server.h"
#include "mailer.h"
#include "settings.h"
#include "sqlite_storage.h"

namespace backend_test {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Answer {
  int status = 0;  // 0 when no answer came
  std::string body;
  std::string contentType;
  nlohmann::ordered_json json;  // discarded when the body is not JSON
};

// A port of 127.0.0.1 that nothing listens on at the moment.
int FreePort();

// Settings for tests: cheap password hashing, no access log, a free port.
backend::Settings TestSettings(const std::filesystem::path& dataDir);

class RunningServer {
 public:
  // tune may change the settings before the server starts.
  explicit RunningServer(const std::function<void(backend::Settings&)>& tune = {});
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  backend::SqliteStorage& storage() { return *storage_; }
  const backend::Settings& settings() const { return settings_; }

  // Posts a form to an endpoint of the shared table, by its name.
  Answer Post(const std::string& endpoint, const Fields& form);
  // Posts a raw body to a path.
  Answer PostRaw(const std::string& path, const std::string& body, const std::string& type);
  Answer Get(const std::string& pathAndQuery);

  // Every mail in the maildir's new/ folder, oldest first, as whole RFC 5322 texts.
  std::vector<std::string> Mails() const;
  // The last mail sent to the address; empty when there is none.
  std::string LastMailTo(const std::string& address) const;

  // A registered account, confirmed through its mail, with its uuid and token.
  struct Player {
    std::string uuid;
    std::string token;
    std::string username;
    std::string password;
  };
  Player RegisterConfirmed(const std::string& username, const std::string& email,
                           const std::string& password = "secret-pass");
  // A guest of the device.
  Player Guest(const std::string& device);

 private:
  std::filesystem::path dataDir_;
  backend::Settings settings_;
  backend::EndpointTable endpoints_;
  std::unique_ptr<backend::SqliteStorage> storage_;
  std::unique_ptr<backend::MaildirMailer> mailer_;
  std::unique_ptr<backend::GameServer> server_;
  std::thread serving_;
  int port_ = 0;
};

// The link in a mail text that starts with the prefix (e.g. "http://localhost:1234/email/"),
// up to the end of its line; empty when there is none.
std::string LinkIn(const std::string& mail, const std::string& prefix);
// The path and query of a full address ("http://host:port/a?b" gives "/a?b").
std::string PathOf(const std::string& url);

// A level progress and a gun inventory document of the shapes the game keeps.
std::string LevelScoresDocument(int firstLevelScore = 0);
std::string GunInfoDocument(int coltAmmo = 30);

// The full upload form of the game for the player.
Fields UploadForm(const RunningServer::Player& player, int totalScore,
                  const std::string& levelScores, const std::string& gunInfo);

}  // namespace backend_test
