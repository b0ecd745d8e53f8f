// Ad units, analytics batches and push messages of the game server.
#include "service_endpoints.h"

#include <httplib.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

// A batch the game sends holds at most this many events; longer texts are refused.
constexpr std::size_t kMostEventsPerBatch = 1000;
// Counted in bytes, not characters, so text outside ASCII reaches the limit sooner. It bounds the
// app, uid and name of analytics events.
constexpr std::size_t kMostText = 128;

// Throws for an unreadable file, for malformed JSON and for JSON whose top level is not an object,
// so callers can look members up directly.
Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
  return doc;
}

// Gives the path part of baseUrl without trailing slashes. The search for the first slash starts
// three characters after the scheme mark begins, past "://": with the mark at index 5 it starts at
// 8. A base with no path gives "", and so does one whose path is only "/".
std::string BasePath(const Json& endpoints) {
  std::string base = endpoints.value("baseUrl", "");
  auto scheme = base.find("://");
  auto slash = base.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  std::string path = slash == std::string::npos ? "" : base.substr(slash);
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

bool ShortText(const Json& value) {
  return value.is_string() && !value.get<std::string>().empty() && value.get<std::string>().size() <= kMostText;
}

ServiceEndpoints::Answer Refuse(int status, const std::string& message) {
  return {status, Json{{"status", false}, {"message", message}}};
}

// Owns one prepared statement for the length of a scope, so it is finalized on every way out,
// exceptions included. Parameter numbers start at 1, as SQLite counts them.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare leaves stmt null, so nothing is left to finalize when the constructor
    // throws and the destructor does not run.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("services store: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt); }
  // SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the string may change or
  // go away before the statement is stepped.
  void Text(int i, const std::string& v) { sqlite3_bind_text(stmt, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  void Int(int i, long long v) { sqlite3_bind_int64(stmt, i, v); }
};

}  // namespace

ServicesStore::ServicesStore(const std::filesystem::path& dataDir) {
  const std::string file = (dataDir / "services.db").string();
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the reason and must be closed. The
    // message is copied out before the close, and the close is done here because the destructor
    // does not run after a throwing constructor.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + file + ": " + why);
  }
  // Waits up to two seconds for a lock held by another connection, such as the post-push
  // command's, instead of failing at once. It is set before the statements below because they may
  // need the lock too.
  sqlite3_busy_timeout(db_, 2000);
  // With a write-ahead log, readers in other processes can go on while one connection writes.
  Exec("PRAGMA journal_mode=WAL");
  // In WAL mode this level syncs less often: a power cut may lose the latest commits but does not
  // corrupt the file.
  Exec("PRAGMA synchronous=NORMAL");
  // AddEvents relies on the primary key over app and uid to recognise an event that was sent
  // before.
  Exec("CREATE TABLE IF NOT EXISTS analytics_events (app TEXT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, "
       "session INTEGER NOT NULL, at INTEGER NOT NULL, received INTEGER NOT NULL, PRIMARY KEY (app, uid))");
  // AUTOINCREMENT never hands out an id again, even after rows are deleted, so a reader can use
  // the last id it saw as its place in the list.
  Exec("CREATE TABLE IF NOT EXISTS push_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, sender TEXT NOT NULL, "
       "body TEXT NOT NULL, posted INTEGER NOT NULL)");
}

ServicesStore::~ServicesStore() { sqlite3_close(db_); }

void ServicesStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // SQLite allocates the message, so it is copied and freed before the throw.
    std::string why = message ? message : "unknown";
    sqlite3_free(message);
    throw std::runtime_error("services store: " + why);
  }
}

// Stores the batch in one transaction: either every new event is kept or, on an error, none is.
int ServicesStore::AddEvents(const std::vector<Event>& events) {
  // All threads share one connection, and a transaction belongs to the connection. The lock is
  // held from BEGIN to the end so that another thread's statement cannot slip into this
  // transaction.
  std::lock_guard lock(mutex_);
  // Takes the write lock at the start, so any wait for another writer happens before the first
  // insert. It stands outside the try because a failed BEGIN leaves nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  int added = 0;
  try {
    Statement insert(db_, "INSERT OR IGNORE INTO analytics_events VALUES (?, ?, ?, ?, ?, strftime('%s','now'))");
    for (const Event& e : events) {
      // SQLite refuses new bindings on a statement that has been stepped and not reset. Old
      // bindings survive a reset, but all five are set again below.
      sqlite3_reset(insert.stmt);
      insert.Text(1, e.app);
      insert.Text(2, e.uid);
      insert.Text(3, e.name);
      insert.Int(4, e.session);
      insert.Int(5, e.at);
      if (sqlite3_step(insert.stmt) != SQLITE_DONE) throw std::runtime_error(std::string("services store: ") + sqlite3_errmsg(db_));
      // An ignored repeat changes no row and adds 0: three events of which one is already kept
      // give 2.
      added += sqlite3_changes(db_);
    }
    Exec("COMMIT");
  } catch (...) {
    // Called directly rather than through Exec, which could throw and hide the error being passed
    // on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return added;
}

long long ServicesStore::CountEvents(const std::string& app, const std::string& name) {
  std::lock_guard lock(mutex_);
  Statement count(db_, "SELECT COUNT(*) FROM analytics_events WHERE app = ? AND name = ?");
  count.Text(1, app);
  count.Text(2, name);
  return sqlite3_step(count.stmt) == SQLITE_ROW ? sqlite3_column_int64(count.stmt, 0) : 0;
}

long long ServicesStore::AddMessage(const std::string& from, const std::string& body) {
  std::lock_guard lock(mutex_);
  Statement insert(db_, "INSERT INTO push_messages (sender, body, posted) VALUES (?, ?, strftime('%s','now'))");
  insert.Text(1, from);
  insert.Text(2, body);
  if (sqlite3_step(insert.stmt) != SQLITE_DONE) throw std::runtime_error(std::string("services store: ") + sqlite3_errmsg(db_));
  // The last row id belongs to the connection, so it is read while the lock is still held;
  // otherwise another thread's insert could replace it.
  return sqlite3_last_insert_rowid(db_);
}

std::vector<ServicesStore::Message> ServicesStore::MessagesAfter(long long id, int most) {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT id, sender, body FROM push_messages WHERE id > ? ORDER BY id LIMIT ?");
  select.Int(1, id);
  select.Int(2, most);
  std::vector<Message> messages;
  // The column pointers are good only until the next step, so the texts are copied into strings at
  // once. Both columns are NOT NULL, which rules out null pointers from stored nulls.
  while (sqlite3_step(select.stmt) == SQLITE_ROW) {
    messages.push_back({sqlite3_column_int64(select.stmt, 0),
                        reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 1)),
                        reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2))});
  }
  return messages;
}

// Opens the store first, then builds the paths and the unit table. Any missing or malformed entry
// throws, so a constructed object has all three paths.
ServiceEndpoints::ServiceEndpoints(const Settings& settings) : store_(settings.dataDir) {
  const Json endpoints = ReadJson(settings.contentDir / "endpoints.json");
  const std::string base = BasePath(endpoints);
  const Json services = endpoints.value("services", Json::object());
  auto path = [&](const char* name) {
    if (!services.contains(name) || !services[name].is_string())
      throw std::runtime_error(std::string("endpoints.json: services.") + name + " is missing");
    return base + "/" + services[name].get<std::string>();
  };
  adUnitPath_ = path("adUnit");
  analyticsPath_ = path("analytics");
  pushPath_ = path("push");
  const Json content = ReadJson(settings.contentDir / "services.json");
  const Json ads = content.value("ads", Json::object());
  for (const Json& unit : ads.value("units", Json::array())) {
    if (!unit.is_object() || !unit.contains("unitId") || !unit.contains("kind") || !unit["unitId"].is_string() ||
        !unit["kind"].is_string())
      throw std::runtime_error("services.json: every ads.units entry needs unitId and kind texts");
    // The whole entry is kept and later sent back as it is, with any further members it has. A
    // second entry with the same kind and unitId replaces the first.
    units_[unit["kind"].get<std::string>() + "/" + unit["unitId"].get<std::string>()] = unit;
  }
}

// Only reads units_, which is filled in the constructor and not changed afterwards, so requests
// can run side by side without a lock.
ServiceEndpoints::Answer ServiceEndpoints::AdUnit(const Form& form) const {
  auto unit = form.find("unit");
  auto kind = form.find("kind");
  if (unit == form.end() || kind == form.end()) return Refuse(400, "An ad request names its unit and kind");
  auto found = units_.find(kind->second + "/" + unit->second);
  if (found == units_.end()) return Refuse(404, "No ad for this unit");
  return {200, Json{{"status", true}, {"unit", found->second}}};
}

// Checks every event before storing any, so one bad event refuses the whole batch and the store is
// left untouched.
ServiceEndpoints::Answer ServiceEndpoints::Analytics(const Form& form) {
  auto app = form.find("app");
  auto events = form.find("events");
  if (app == form.end() || events == form.end() || !ShortText(Json(app->second)))
    return Refuse(400, "An analytics batch names its app and carries its events");
  Json list = Json::parse(events->second, nullptr, false);
  // Malformed text parses to a discarded value, which is not an array, so it is refused here as
  // well. An empty array is accepted and adds nothing.
  if (!list.is_array() || list.size() > kMostEventsPerBatch) return Refuse(400, "The events must be a JSON array");
  std::vector<ServicesStore::Event> batch;
  for (const Json& e : list) {
    // Each contains test must come before the lookup of the same name, because looking up an
    // absent key in a const JSON object is undefined behaviour.
    if (!e.is_object() || !e.contains("uid") || !ShortText(e["uid"]) || !e.contains("name") || !ShortText(e["name"]) ||
        !e.contains("session") || !e["session"].is_number_integer() || !e.contains("at") ||
        !e["at"].is_number_integer())
      return Refuse(400, "Every event needs uid, name, session and at");
    batch.push_back({app->second, e["uid"].get<std::string>(), e["name"].get<std::string>(),
                     e["session"].get<long long>(), e["at"].get<long long>()});
  }
  const int added = store_.AddEvents(batch);
  // A batch of ten sent twice answers received 10 and new 10, then received 10 and new 0.
  return {200, Json{{"status", true}, {"received", batch.size()}, {"new", added}}};
}

// Without "after" the search starts from 0, which is below the first id. An answer holds at most
// 20 messages, so a reader further behind asks again with the last id it got.
ServiceEndpoints::Answer ServiceEndpoints::Push(const Form& form) {
  long long after = 0;
  auto it = form.find("after");
  if (it != form.end()) {
    const std::string& text = it->second;
    // Digits only and at most 18 of them always fit a long long, so stoll below cannot throw.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
      return Refuse(400, "after must be a message number");
    after = std::stoll(text);
  }
  Json messages = Json::array();
  for (const auto& m : store_.MessagesAfter(after, 20))
    messages.push_back(Json{{"id", m.id}, {"from", m.from}, {"body", m.body}});
  return {200, Json{{"status", true}, {"messages", messages}}};
}

// The handlers keep a pointer to this object, so it must outlive the server's use of the routes.
void ServiceEndpoints::Register(httplib::Server& http) {
  auto add = [this, &http](const std::string& path, auto call) {
    http.Post(path, [this, call](const httplib::Request& req, httplib::Response& res) {
      const std::string type = req.get_header_value("Content-Type");
      Answer answer;
      // Only the start of the header is compared, so a charset after the type is accepted. An
      // empty body needs no type and gives an empty form, which Push answers from the first
      // message.
      if (!req.body.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0) {
        answer = Refuse(400, "The form must be URL-encoded");
      } else {
        httplib::Params params;
        httplib::detail::parse_query_text(req.body, params);
        Form form;
        // emplace does not overwrite, so the first value of a repeated field is the one used.
        for (auto& [key, value] : params) form.emplace(key, value);
        answer = call(*this, form);
      }
      res.status = answer.status;
      // Bytes that are not valid UTF-8, for example in a posted message, are written as the
      // replacement character instead of making dump throw.
      res.set_content(answer.body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
    });
  };
  add(adUnitPath_, [](ServiceEndpoints& s, const Form& f) { return s.AdUnit(f); });
  add(analyticsPath_, [](ServiceEndpoints& s, const Form& f) { return s.Analytics(f); });
  add(pushPath_, [](ServiceEndpoints& s, const Form& f) { return s.Push(f); });
}

// Returns 0 when the message is stored, 1 when the folder or store fails and 2 for wrong usage.
// The message goes straight into the database file, so no server has to be running.
int RunPostPushCommand(int argc, char** argv) {
  std::filesystem::path dataDir;
  std::string from = "Featherfall", text;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a last argument standing alone is refused before its name is
    // looked at.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "featherfall-server post-push: %s needs a value\n", arg.c_str());
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--text") text = value;
    else if (arg == "--from") from = value;
    else if (arg == "--data-dir") dataDir = value;
    else {
      std::fprintf(stderr, "usage: featherfall-server post-push --text TEXT [--from NAME] [--data-dir DIR]\n");
      return 2;
    }
  }
  if (text.empty() || from.empty()) {
    std::fprintf(stderr, "usage: featherfall-server post-push --text TEXT [--from NAME] [--data-dir DIR]\n");
    return 2;
  }
  if (dataDir.empty()) dataDir = DefaultDataDir();
  try {
    std::filesystem::create_directories(dataDir);
    ServicesStore store(dataDir);
    const long long id = store.AddMessage(from, text);
    std::printf("featherfall-server: push message %lld posted\n", id);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "featherfall-server: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace backend
