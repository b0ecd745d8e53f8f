// What the operator sets: command-line options, the config file, and the endpoint table that the
// game and the server share.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "credentials.h"

namespace backend {

struct Settings {
  std::filesystem::path dataDir;
  std::string bind = "127.0.0.1";
  int port = 8080;
  std::filesystem::path configFile;
  std::filesystem::path contentDir;
  std::string publicUrl;  // the site's address in mails and links; from bind and port when unset
  std::string smtpUrl;    // empty: mail goes to the maildir
  std::string database;   // empty: SQLite in the data folder; else a PostgreSQL connection string
  int workers = 0;        // 0: sized to the machine
  bool accessLog = true;
  // How long a connection may sit idle between requests, and wait on a slow peer within one.
  int keepAliveSeconds = 2;
  int ioTimeoutSeconds = 5;

  // From the config file.
  std::string latestVersion = "1.0.0";
  std::string minimumVersion = "0";
  std::string updateUrl;
  std::string mailFrom = "Featherfall <no-reply@localhost>";
  int loginFailuresPerUser = 5;
  int loginFailuresPerAddress = 50;
  int loginFailureWindowSeconds = 900;
  HashCost hashCost;
};

// The command line; on a mistake gives nullopt with the reason in *error. --help sets *help.
std::optional<Settings> ParseCommandLine(int argc, char** argv, std::string* error, bool* help);
const char* UsageText();

// Reads the JSON config file into the settings; false with a reason when it is malformed.
bool ReadConfigFile(const std::filesystem::path& file, Settings* settings, std::string* error);

// The operator's data folder: $XDG_DATA_HOME/featherfall-server or ~/.local/share/...
std::filesystem::path DefaultDataDir();

// The API paths by endpoint name, read from the shared endpoint table: the path of its base
// address followed by "/" and each entry's value (a later entry for the same name wins).
struct EndpointTable {
  std::string basePath;  // e.g. "/api"
  std::map<std::string, std::string> paths;
  const std::string& PathOf(const std::string& name) const;
};
std::optional<EndpointTable> ReadEndpointTable(const std::filesystem::path& file,
                                               std::string* error);

// Dotted versions compared part by part as numbers ("1.10" is newer than "1.9"); nullopt when a
// text is not a dotted version.
std::optional<int> CompareVersions(const std::string& a, const std::string& b);

}  // namespace backend
