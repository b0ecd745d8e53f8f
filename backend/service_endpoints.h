// The game server's side of the advertising, analytics and push services, beside the game's own
// exchanges: ad units for the game's rewarded videos and banner (from content/services.json),
// analytics events the game uploads in batches, and push messages the operator posts. Events and
// messages live in their own SQLite file in the data folder ("services.db"). The paths are the
// endpoint table's "services" entries under its base path.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings.h"

struct sqlite3;

namespace httplib {
class Server;
}

namespace backend {

class ServicesStore {
 public:
  // Opens (creating) dataDir/services.db; throws std::runtime_error when it cannot.
  explicit ServicesStore(const std::filesystem::path& dataDir);
  ~ServicesStore();
  ServicesStore(const ServicesStore&) = delete;
  ServicesStore& operator=(const ServicesStore&) = delete;

  struct Event {
    std::string app, uid, name;
    long long session = 0;
    long long at = 0;  // milliseconds since the epoch, as the game recorded it
  };
  // Keeps the events; one already kept (same app and uid, a batch sent again) is kept once.
  // Returns how many were new.
  int AddEvents(const std::vector<Event>& events);
  // Events kept for the app with the name, counted.
  long long CountEvents(const std::string& app, const std::string& name);

  struct Message {
    long long id = 0;
    std::string from, body;
  };
  long long AddMessage(const std::string& from, const std::string& body);
  // The messages after the id, oldest first, at most `most`.
  std::vector<Message> MessagesAfter(long long id, int most);

 private:
  void Exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

class ServiceEndpoints {
 public:
  // Reads the ad units and the paths from the content folder; throws std::runtime_error with
  // the reason when they are missing or malformed.
  ServiceEndpoints(const Settings& settings);

  // Adds the three routes to the server.
  void Register(httplib::Server& http);

  using Json = nlohmann::ordered_json;
  using Form = std::map<std::string, std::string>;
  struct Answer {
    int status = 200;
    Json body;
  };
  Answer AdUnit(const Form& form) const;
  Answer Analytics(const Form& form);
  Answer Push(const Form& form);

  ServicesStore& store() { return store_; }

 private:
  std::map<std::string, Json> units_;  // by "<kind>/<unitId>"
  std::string adUnitPath_, analyticsPath_, pushPath_;
  ServicesStore store_;
};

// `featherfall-server post-push --text TEXT [--from NAME] [--data-dir DIR]`: the operator posts a
// push message; running games fetch it within a minute. Returns the exit status.
int RunPostPushCommand(int argc, char** argv);

}  // namespace backend
