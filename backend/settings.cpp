// Command line, config file and the shared endpoint table.
#include "settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "progress_documents.h"

namespace backend {
namespace {

using Json = nlohmann::json;

// Gives nullopt with the reason in error, or a document that is certain to be an object. Unlike
// the parse, which is told not to throw, the callers' later lookups depend on that.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *error = file.string() + " is not a JSON object";
    return std::nullopt;
  }
  return doc;
}

// Splits at the dots, so "1.20.3" gives 1, 20 and 3. Empty parts do not parse as numbers, so "",
// "1." and "1..2" all give nullopt.
std::optional<std::vector<long long>> VersionParts(const std::string& v) {
  std::vector<long long> parts;
  size_t start = 0;
  while (true) {
    size_t dot = v.find('.', start);
    std::string part = v.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    auto n = ParseFormInteger(part, 0, 999999999);
    // "-0" parses to 0 and lies within the range, so the minus sign needs its own test. Testing n
    // first ensures that part is not empty when its first character is read.
    if (!n || part[0] == '-') return std::nullopt;
    parts.push_back(*n);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

const char* UsageText() {
  return "usage: featherfall-server [--data-dir DIR] [--bind ADDR] [--port N] [--config FILE]\n"
         "                          [--public-url URL] [--smtp URL] [--database URL]\n"
         "                          [--content-dir DIR] [--workers N] [--no-access-log]\n"
         "  --data-dir DIR     where the store and the maildir live\n"
         "                     (default $XDG_DATA_HOME/featherfall-server)\n"
         "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
         "  --port N           port to listen on (default 8080; 0 picks a free one)\n"
         "  --config FILE      JSON settings: latestVersion, minimumVersion, updateUrl, publicUrl,\n"
         "                     mailFrom, loginFailuresPerUser, loginFailuresPerAddress,\n"
         "                     loginFailureWindowSeconds, passwordHashOpsLimit,\n"
         "                     passwordHashMemLimit\n"
         "  --public-url URL   the site's address used in mails and links\n"
         "  --smtp URL         send mail through this SMTP relay instead of the maildir\n"
         "  --database URL     a PostgreSQL connection string (not in this build yet)\n"
         "  --content-dir DIR  the folder holding endpoints.json\n"
         "  --workers N        request threads (default: 8 per processor, at least 16)\n"
         "  --no-access-log    do not print one line per request\n";
}

// A variable that is set but empty counts as unset. With neither variable usable, the result is
// relative to the working directory.
std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "featherfall-server";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" /
         "featherfall-server";
}

// Gives nullopt with the reason in error for a bad argument. The config file is only remembered
// here, not read. When help is asked for, it returns at once, before the later arguments are
// checked and the defaults filled in.
std::optional<Settings> ParseCommandLine(int argc, char** argv, std::string* error, bool* help) {
  Settings s;
#ifdef FF_SERVER_CONTENT_DIR
  // The folder built in at compile time is only a starting value, which --content-dir replaces.
  s.contentDir = FF_SERVER_CONTENT_DIR;
#endif
  *help = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      *help = true;
      return s;
    }
    // Handled before the test for a following value, since this option takes none and may be the
    // last argument.
    if (arg == "--no-access-log") {
      s.accessLog = false;
      continue;
    }
    // A trailing "--port" is told that it needs a value, while a trailing "foo" is called an
    // unknown argument.
    if (i + 1 >= argc) {
      *error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
      return std::nullopt;
    }
    // Moves past the value as well, so it is never read as an option, even if it begins with
    // dashes.
    std::string value = argv[++i];
    if (arg == "--data-dir") {
      s.dataDir = value;
    } else if (arg == "--bind") {
      s.bind = value;
    } else if (arg == "--port" || arg == "--workers") {
      // Port 0 is passed on unchanged, while 0 workers is replaced by the default after the loop.
      auto n = ParseFormInteger(value, 0, arg == "--port" ? 65535 : 4096);
      if (!n) {
        *error = arg + " needs a number, not " + value;
        return std::nullopt;
      }
      (arg == "--port" ? s.port : s.workers) = static_cast<int>(*n);
    } else if (arg == "--config") {
      s.configFile = value;
    } else if (arg == "--public-url") {
      s.publicUrl = value;
    } else if (arg == "--smtp") {
      s.smtpUrl = value;
    } else if (arg == "--database") {
      s.database = value;
    } else if (arg == "--content-dir") {
      s.contentDir = value;
    } else {
      *error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
  // hardware_concurrency may return 0 when the count is unknown, and the floor of 16 covers that.
  // Two processors also give 16, and four give 32.
  if (s.workers == 0)
    s.workers = std::max(16, 8 * static_cast<int>(std::thread::hardware_concurrency()));
  return s;
}

// Settings are written into s one by one as they are read, so after a false return some may
// already have changed. publicUrl is stored only if s has none yet, so a value set earlier, such
// as one from the command line, wins; the file's value must still be a string.
bool ReadConfigFile(const std::filesystem::path& file, Settings* s, std::string* error) {
  auto doc = ReadJsonFile(file, error);
  if (!doc) return false;
  for (auto& [key, value] : doc->items()) {
    auto text = [&](std::string* into) {
      if (!value.is_string()) return false;
      *into = value.get<std::string>();
      return true;
    };
    // Compares the value as a long long before narrowing it to the target's own type, so a number
    // too large for the field is refused and not cut short. Fractions are refused, even 5.0.
    auto number = [&](auto* into, long long min, long long max) {
      if (!value.is_number_integer() || value.get<long long>() < min ||
          value.get<long long>() > max)
        return false;
      *into = static_cast<std::remove_pointer_t<decltype(into)>>(value.get<long long>());
      return true;
    };
    bool ok = false;
    // The text is stored first and then checked, because VersionParts reads it from the settings.
    // The key decides which check runs, and a failed one leaves ok false for the shared error
    // below.
    if (key == "latestVersion") ok = text(&s->latestVersion) && VersionParts(s->latestVersion);
    else if (key == "minimumVersion") ok = text(&s->minimumVersion) && VersionParts(s->minimumVersion);
    else if (key == "updateUrl") ok = text(&s->updateUrl);
    else if (key == "publicUrl") ok = s->publicUrl.empty() ? text(&s->publicUrl) : value.is_string();
    else if (key == "mailFrom") ok = text(&s->mailFrom);
    else if (key == "loginFailuresPerUser") ok = number(&s->loginFailuresPerUser, 1, 1000000);
    else if (key == "loginFailuresPerAddress") ok = number(&s->loginFailuresPerAddress, 1, 1000000);
    else if (key == "loginFailureWindowSeconds")
      ok = number(&s->loginFailureWindowSeconds, 1, 86400 * 30);
    else if (key == "passwordHashOpsLimit")
      ok = number(&s->hashCost.opsLimit, 1, 100);
    else if (key == "passwordHashMemLimit")
      ok = number(&s->hashCost.memLimit, 8192, 1LL << 32);
    else {
      *error = file.string() + ": unknown setting \"" + key + "\"";
      return false;
    }
    if (!ok) {
      *error = file.string() + ": the setting \"" + key + "\" has a wrong value";
      return false;
    }
  }
  return true;
}

// Returns a reference, so an unknown name gets a static empty string that outlives the call. A
// found path stays valid as long as its entry in the table.
const std::string& EndpointTable::PathOf(const std::string& name) const {
  static const std::string none;
  auto found = paths.find(name);
  return found == paths.end() ? none : found->second;
}

// Builds the full request path for each named entry. A single malformed entry refuses the whole
// file, so callers never get a partly filled table.
std::optional<EndpointTable> ReadEndpointTable(const std::filesystem::path& file,
                                               std::string* error) {
  auto doc = ReadJsonFile(file, error);
  if (!doc) return std::nullopt;
  if (!doc->contains("baseUrl") || !(*doc)["baseUrl"].is_string() || !doc->contains("AllUrls") ||
      !(*doc)["AllUrls"].is_array()) {
    *error = file.string() + " needs a \"baseUrl\" text and an \"AllUrls\" array";
    return std::nullopt;
  }
  EndpointTable table;
  std::string base = (*doc)["baseUrl"].get<std::string>();
  auto scheme = base.find("://");
  auto slash = base.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  // The path loses its trailing slashes because one is added before each entry below. A base
  // without a path leaves this empty, and the entries then start at the root.
  table.basePath = slash == std::string::npos ? "" : base.substr(slash);
  while (!table.basePath.empty() && table.basePath.back() == '/') table.basePath.pop_back();
  for (const Json& entry : (*doc)["AllUrls"]) {
    if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string() ||
        !entry.contains("value") || !entry["value"].is_string()) {
      *error = file.string() + ": every AllUrls entry needs \"url\" and \"value\" texts";
      return std::nullopt;
    }
    // With a base path of "/v1", the value "login" becomes "/v1/login". If a name occurs twice,
    // the later entry wins.
    table.paths[entry["url"].get<std::string>()] =
        table.basePath + "/" + entry["value"].get<std::string>();
  }
  return table;
}

// Gives -1, 0 or 1 as a is older than, equal to or newer than b, and nullopt when either is
// malformed. Parts are compared as numbers, so "1.10" is newer than "1.9".
std::optional<int> CompareVersions(const std::string& a, const std::string& b) {
  auto pa = VersionParts(a), pb = VersionParts(b);
  if (!pa || !pb) return std::nullopt;
  size_t n = std::max(pa->size(), pb->size());
  for (size_t i = 0; i < n; ++i) {
    // The shorter version is filled up with zeros, so "1.2" equals "1.2.0" and is older than
    // "1.2.1".
    long long x = i < pa->size() ? (*pa)[i] : 0, y = i < pb->size() ? (*pb)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace backend
