// The version check and the HTTP layer's own rules: JSON answers, body limits, unknown paths.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/server_fixture.h"
#include "settings.h"

namespace backend_test {
namespace {

TEST(CheckVersion, ComparesDottedVersionsNumerically) {
  RunningServer server([](backend::Settings& s) {
    s.latestVersion = "1.10.0";
    s.minimumVersion = "1.9";
  });
  const struct {
    const char* current;
    bool status;
    bool isForce;
  } cases[] = {
      {"1.10.0", false, false}, {"1.10", false, false}, {"1.11", false, false},
      {"1.9.5", true, false},   {"1.9", true, false},   {"1.8.99", true, true},
      {"0.1", true, true},      {"2", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    Answer a = server.Post("checkVersion", {{"currentVersion", c.current}});
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.contentType, "application/json");
    EXPECT_EQ(a.json["status"], c.status);
    EXPECT_EQ(a.json["isForce"], c.isForce);
    EXPECT_EQ(a.json["path"], "https://featherfall.example/download");
  }
  // Each part must be a plain number: empty text, words, an empty part and signs are refused with
  // 400 instead of being read as some version.
  for (const char* bad : {"", "one.two", "1..2", "1.-2", "-1"}) {
    Answer a = server.Post("checkVersion", {{"currentVersion", bad}});
    EXPECT_EQ(a.status, 400) << bad;
    EXPECT_EQ(a.json["status"], false);
  }
}

TEST(VersionCompare, TellsOlderNewerAndEqual) {
  EXPECT_EQ(backend::CompareVersions("1.9", "1.10"), -1);
  EXPECT_EQ(backend::CompareVersions("1.10", "1.9"), 1);
  // Missing parts count as zero, so "1.2" equals "1.2.0".
  EXPECT_EQ(backend::CompareVersions("1.2", "1.2.0"), 0);
  // An unreadable version gives no value, which keeps it apart from 0, the answer for equal
  // versions.
  EXPECT_EQ(backend::CompareVersions("1.2.x", "1.2"), std::nullopt);
}

// A raw HTTP exchange on one connection, to see what the server does before it reads a body.
// Reads until the answer's JSON object has ended.
std::string RawExchange(int port, const std::string& request) {
  // A plain socket is used because the caller needs to send headers that promise a body and then
  // send nothing more.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // If the server waits for the missing body, recv gives up after five seconds and the test fails
  // instead of hanging.
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::send(fd, request.data(), request.size(), 0);
  std::string answer;
  char buffer[4096];
  // The answer may arrive in several pieces, and the connection may stay open after it. A closing
  // brace at the end of what has arrived marks the end, which suits only answers that end in a
  // JSON object.
  while (answer.empty() || answer.back() != '}') {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means that the server closed the connection, negative an error or the timeout. Either
    // way the caller gets what has come so far, perhaps nothing.
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

TEST(HttpLayer, RefusesAnAnnouncedOversizeBodyBeforeReadingIt) {
  RunningServer server;
  // 10 MB are announced and none are sent: the answer comes without waiting for them.
  const std::string answer = RawExchange(
      server.port(),
      "POST /api/setScore HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 10000000\r\n\r\n");
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
  EXPECT_NE(answer.find("application/json"), std::string::npos);
  // The announced body was never read. On a connection kept open, its bytes could be mistaken for
  // the next request.
  EXPECT_NE(answer.find("Connection: close"), std::string::npos);
}

TEST(HttpLayer, BodiesUpTo64KiBAreReadAndLargerOnesRefused) {
  RunningServer server;
  // A form just under the limit is read whole (the refusal is about the page, not the size).
  const std::string filler = "&x=" + std::string(60000, 'a');
  Answer fits = server.PostRaw("/api/TopScore", "page=1" + filler,
                               "application/x-www-form-urlencoded");
  EXPECT_EQ(fits.status, 200) << fits.body;
  Answer tooLarge = server.PostRaw("/api/TopScore", "page=1&x=" + std::string(70000, 'a'),
                                   "application/x-www-form-urlencoded");
  EXPECT_EQ(tooLarge.status, 413);
  EXPECT_EQ(tooLarge.json["status"], false);
}

TEST(HttpLayer, EveryAnswerIsAJsonObjectEvenForMistakes) {
  RunningServer server;
  // An unknown path, a GET on a path that takes POST, and a body of the wrong type. The entries
  // must stay in the order of the expected statuses below.
  const Answer answers[] = {
      server.PostRaw("/api/nothing-here", "a=1", "application/x-www-form-urlencoded"),
      server.Get("/api/checkVersion"),
      server.PostRaw("/api/checkVersion", "<xml/>", "text/xml"),
  };
  const int statuses[] = {404, 404, 400};
  for (size_t i = 0; i < std::size(answers); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answers[i].status, statuses[i]);
    EXPECT_EQ(answers[i].contentType, "application/json");
    // Stops here if the body is not an object, because the lookup by key below needs one.
    ASSERT_TRUE(answers[i].json.is_object()) << answers[i].body;
    EXPECT_EQ(answers[i].json["status"], false);
  }
}

// Four workers face four connections that never send a byte. With the timeouts cut to one second,
// the player's request must still get its answer.
TEST(HttpLayer, IdleConnectionsCannotHoldEveryWorker) {
  RunningServer server([](backend::Settings& s) {
    s.workers = 4;
    s.keepAliveSeconds = 1;
    s.ioTimeoutSeconds = 1;
  });
  // As many silent connections as there are workers, then a player's request.
  std::vector<int> idle;
  for (int i = 0; i < 4; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    idle.push_back(fd);
  }
  // The idle sockets are still open at this point and are closed only after the answer, so the
  // request cannot succeed merely because they went away.
  Answer a = server.Post("checkVersion", {{"currentVersion", "1.3"}});
  EXPECT_EQ(a.status, 200) << a.body;
  for (int fd : idle) ::close(fd);
}

TEST(HttpLayer, EveryEndpointRefusesNonFormAndOversizeBodiesAndStoresNothing) {
  RunningServer server;
  // A new endpoint has to be added here by hand to be covered.
  const char* endpoints[] = {"checkVersion", "register", "login", "guest", "levelScores",
                             "setScore", "TopScore", "editAccount", "updatePassword"};
  for (const char* endpoint : endpoints) {
    SCOPED_TRACE(endpoint);
    const std::string path = std::string("/api/") + endpoint;
    // The fields would be plausible in a form, so the refusal has to come from the content type.
    Answer json = server.PostRaw(path, R"({"username":"Robin","password":"secret-pass"})",
                                 "application/json");
    EXPECT_EQ(json.status, 400);
    EXPECT_EQ(json.json["status"], false);
    Answer huge = server.PostRaw(path, "username=" + std::string(70000, 'r'),
                                 "application/x-www-form-urlencoded");
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(huge.contentType, "application/json");
  }
  // The refused bodies named an account, so the store and the maildir are checked for side
  // effects: no account, no ranked player and no mail.
  EXPECT_FALSE(server.storage().FindByLogin("Robin"));
  EXPECT_TRUE(server.storage().TopScores(0, 10).empty());
  EXPECT_TRUE(server.Mails().empty());
}

TEST(HttpLayer, TheTrivialEndpointAnswersForHealthChecks) {
  RunningServer server;
  Answer a = server.Get("/health");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.json["status"], true);
}

TEST(EndpointTable, ServerPathsComeFromTheSharedTable) {
  std::string error;
  // The folder comes from a macro that the build must define. On failure the result is empty and
  // the error text is shown by the assertion.
  auto table = backend::ReadEndpointTable(std::filesystem::path(FF_CONTENT_FOLDER) /
                                              "endpoints.json", &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->PathOf("setScore"), "/api/setScore");
  EXPECT_EQ(table->PathOf("TopScore"), "/api/TopScore");
  // A name that the table does not hold gives an empty path, not an error.
  EXPECT_EQ(table->PathOf("ForgotPassword"), "");
}

}  // namespace
}  // namespace backend_test
