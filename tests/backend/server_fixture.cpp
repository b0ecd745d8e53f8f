// The running server of the backend tests.
#include "backend/server_fixture.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/temp_store.h"

namespace backend_test {
namespace {

// Runs a game server inside the test process on a loopback port, with its SQLite file and maildir
// in a temporary folder, and talks to it over HTTP. Form posts go from Post through EncodeForm and
// PostRaw to FromResult, which makes an Answer of the client's result; when no answer came, status
// stays 0 and the body holds the error text. RegisterConfirmed chains registration, the mailed
// link and the login, so it needs the mail to be in the maildir by the time the register answer
// arrives.
Answer FromResult(const httplib::Result& result) {
  Answer a;
  if (!result) {
    a.body = "no answer: " + httplib::to_string(result.error());
    return a;
  }
  a.status = result->status;
  a.body = result->body;
  a.contentType = result->get_header_value("Content-Type");
  // With exceptions switched off, a body that is not JSON gives a discarded value, so HTML pages
  // pass through here too. Check is_discarded() before reading fields.
  a.json = nlohmann::ordered_json::parse(a.body, nullptr, false);
  return a;
}

// Keys and values are encoded separately, so a separator inside a value cannot split the form:
// {{"a", "x&y"}, {"b", "1"}} gives a=x%26y&b=1. Order and repeated keys are kept.
std::string EncodeForm(const Fields& form) {
  std::string body;
  for (const auto& [key, value] : form) {
    if (!body.empty()) body += '&';
    body += httplib::detail::encode_query_param(key) + "=" +
            httplib::detail::encode_query_param(value);
  }
  return body;
}

}  // namespace

// Binding to port 0 makes the kernel pick a port, which getsockname then reads back. Nothing holds
// the port after the close, so the caller should bind it soon.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free port on 127.0.0.1");
  ::close(fd);
  return ntohs(address.sin_port);
}

backend::Settings TestSettings(const std::filesystem::path& dataDir) {
  backend::Settings s;
  s.dataDir = dataDir;
  s.bind = "127.0.0.1";
  // Port 0 leaves the choice to the system; RunningServer takes the real number from what Bind
  // returns.
  s.port = 0;
  s.contentDir = FF_CONTENT_FOLDER;
  s.workers = 8;
  s.accessLog = false;
  s.latestVersion = "1.4.0";
  s.minimumVersion = "1.2.0";
  s.updateUrl = "https://featherfall.example/download";
  // The cheapest argon2id that libsodium allows keeps the tests fast; the format is the same.
  s.hashCost.opsLimit = 1;
  s.hashCost.memLimit = 8192;
  return s;
}

RunningServer::RunningServer(const std::function<void(backend::Settings&)>& tune)
    : dataDir_(testing_support::MakeTempFolder()), settings_(TestSettings(dataDir_)) {
  // Runs before the endpoint table is read and the mailer is built, so changes to contentDir and
  // mailFrom take effect. The database and maildir paths below come from dataDir_, so changing
  // dataDir here does not move them.
  if (tune) tune(settings_);
  std::string error;
  auto table = backend::ReadEndpointTable(settings_.contentDir / "endpoints.json", &error);
  if (!table) throw std::runtime_error(error);
  endpoints_ = *table;
  storage_ = std::make_unique<backend::SqliteStorage>(dataDir_ / "featherfall.db", 8);
  mailer_ = std::make_unique<backend::MaildirMailer>(dataDir_ / "mail", settings_.mailFrom);
  server_ = std::make_unique<backend::GameServer>(settings_, endpoints_, *storage_, *mailer_);
  // Binding happens before the thread starts, so port_ is set by the time the constructor returns.
  port_ = server_->Bind();
  serving_ = std::thread([this] { server_->Serve(); });
  // Polls up to 500 times with 2 ms pauses, about one second in all, and returns to the test
  // either way.
  for (int i = 0; i < 500 && !server_->IsRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The order matters: Stop lets Serve return so that join can finish, the server goes before the
// storage it refers to, and the folder is removed once the storage is gone.
RunningServer::~RunningServer() {
  server_->Stop();
  serving_.join();
  server_.reset();
  storage_.reset();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

Answer RunningServer::Post(const std::string& endpoint, const Fields& form) {
  return PostRaw(endpoints_.PathOf(endpoint), EncodeForm(form),
                 "application/x-www-form-urlencoded");
}

Answer RunningServer::PostRaw(const std::string& path, const std::string& body,
                              const std::string& type) {
  httplib::Client client("127.0.0.1", port_);
  // Ten seconds without data end the call with an error, which the test sees as status 0.
  client.set_read_timeout(10, 0);
  return FromResult(client.Post(path.c_str(), body, type.c_str()));
}

Answer RunningServer::Get(const std::string& pathAndQuery) {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(10, 0);
  return FromResult(client.Get(pathAndQuery.c_str()));
}

std::vector<std::string> RunningServer::Mails() const {
  std::vector<std::filesystem::path> files;
  // The folder may not exist before the first mail, in which case the result is an empty list.
  const auto folder = dataDir_ / "mail" / "new";
  if (std::filesystem::exists(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path());
  // Maildir names start with the second and carry a growing counter after "Q".
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    // Compares the counters as numbers, since directory order is unspecified and text order would
    // put Q10 before Q9. stoul stops at the first character that is not a digit, so "Q12.host"
    // gives 12.
    auto counter = [](const std::filesystem::path& p) {
      std::string n = p.filename().string();
      return std::stoul(n.substr(n.find('Q') + 1));
    };
    return counter(a) < counter(b);
  });
  std::vector<std::string> mails;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    mails.push_back(text.str());
  }
  return mails;
}

std::string RunningServer::LastMailTo(const std::string& address) const {
  std::string found;
  for (const std::string& mail : Mails())
    if (mail.find("\r\nTo: " + address + "\r\n") != std::string::npos) found = mail;
  return found;
}

RunningServer::Player RunningServer::RegisterConfirmed(const std::string& username,
                                                       const std::string& email,
                                                       const std::string& password) {
  Answer reg = Post("register", {{"username", username},
                                 {"email", email},
                                 {"mobile", "09121234567"},
                                 {"password", password}});
  // is_discarded() has to come before value(), which throws on anything but an object. A missing
  // "status" counts as a refusal.
  if (reg.status != 200 || reg.json.is_discarded() || reg.json.value("status", false) != true)
    throw std::runtime_error("registration refused: " + reg.body);
  const std::string link =
      LinkIn(LastMailTo(email), "http://127.0.0.1:" + std::to_string(port_) + "/email/confirm");
  Answer confirmed = Get(PathOf(link));
  if (confirmed.status != 200) throw std::runtime_error("confirmation failed: " + confirmed.body);
  // The device identifier is built from the username, so accounts with different names log in from
  // different devices.
  Answer login = Post("login", {{"username", username},
                                {"password", password},
                                {"operatingSystem", "Android 14"},
                                {"deviceModel", "Pixel 8"},
                                {"deviceUniqueIdentifier", "device-of-" + username}});
  if (login.status != 200 || login.json.is_discarded() || !login.json.contains("api_token"))
    throw std::runtime_error("login failed: " + login.body);
  return {login.json["uuid"], login.json["api_token"], username, password};
}

// The server chooses a guest's username, so it is read from the answer; the password stays empty
// because none was sent.
RunningServer::Player RunningServer::Guest(const std::string& device) {
  Answer guest = Post("guest", {{"operatingSystem", "Android 14"},
                                {"deviceModel", "Pixel 8"},
                                {"deviceUniqueIdentifier", device}});
  if (guest.status != 200 || guest.json.is_discarded() || !guest.json.contains("api_token"))
    throw std::runtime_error("guest sign-in failed: " + guest.body);
  return {guest.json["uuid"], guest.json["api_token"], guest.json["username"], ""};
}

std::string LinkIn(const std::string& mail, const std::string& prefix) {
  auto at = mail.find(prefix);
  if (at == std::string::npos) return "";
  auto end = mail.find_first_of("\r\n", at);
  return mail.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string PathOf(const std::string& url) {
  auto scheme = url.find("://");
  auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

// Builds 4 groups of 15 levels, with the scores as strings. A score of 0 gives "0" followed by
// "-1" everywhere; a score of 120 gives "120", then "0" for the second level, then "-1".
std::string LevelScoresDocument(int firstLevelScore) {
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (int g = 0; g < 4; ++g) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (int l = 0; l < 15; ++l) {
      std::string value = "-1";
      if (g == 0 && l == 0) value = std::to_string(firstLevelScore);
      if (g == 0 && l == 1 && firstLevelScore > 0) value = "0";
      levels.push_back(value);
    }
    groups.push_back(levels);
  }
  return nlohmann::ordered_json{{"AllGroups", groups}}.dump();
}

// The values follow from the index, except the colt's ammo. The shotgun, at index 2, gets ammo
// "20", state "locked", price "200", unlock group "1" and ammo price "10".
std::string GunInfoDocument(int coltAmmo) {
  nlohmann::ordered_json guns = nlohmann::ordered_json::array();
  const char* kinds[] = {"tirkaman", "colt", "shotgun", "ak47", "m4"};
  for (int i = 0; i < 5; ++i) {
    guns.push_back({{"type", kinds[i]},
                    {"defaultAmmo", std::to_string(i == 1 ? coltAmmo : 10 * i)},
                    {"state", i == 0 ? "open" : i == 1 ? "readyForShop" : "locked"},
                    {"price", std::to_string(100 * i)},
                    {"GunUnlockGroup", std::to_string(i < 2 ? 0 : i - 1)},
                    {"newAmmoPrice", std::to_string(5 * i)}});
  }
  return nlohmann::ordered_json{{"AllGuns", guns}}.dump();
}

// totalScore is sent as given and not summed from levelScores, so a test can make the two
// disagree.
Fields UploadForm(const RunningServer::Player& player, int totalScore,
                  const std::string& levelScores, const std::string& gunInfo) {
  return {{"uuid", player.uuid},
          {"api_token", player.token},
          {"currentLevelIndex", "1"},
          {"currentGroupIndex", "0"},
          {"levelScores", levelScores},
          {"totalScore", std::to_string(totalScore)},
          {"playerCoin", "250"},
          {"gunInfo", gunInfo},
          {"run", "7"}};
}

}  // namespace backend_test
