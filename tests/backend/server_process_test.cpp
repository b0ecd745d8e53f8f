// The featherfall-server executable as an operator runs it: its start line, its refusals to
// start, and a clean stop on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "backend/server_fixture.h"
#include "support/temp_store.h"

namespace backend_test {
namespace {

// The executable running with the arguments; its output goes to a file in the folder.
class ServerProcess {
 public:
  // Returns as soon as the child is forked, so callers wait with WaitFor or WaitExit. The
  // arguments are taken by value because execv wants writable strings.
  ServerProcess(const std::filesystem::path& folder, std::vector<std::string> args)
      : output_(folder / "output.txt") {
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // Mode "w" empties the file, so a later process in the same folder does not show the output
      // of an earlier one. The dup2 below sends stderr to the same file.
      FILE* out = std::freopen(output_.c_str(), "w", stdout);
      if (!out || ::dup2(::fileno(stdout), 2) < 0) _exit(127);
      std::vector<char*> argv;
      std::string binary = FF_SERVER_BINARY;
      argv.push_back(binary.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and buffers inherited from
      // the test program, and 127 differs from the codes the tests expect.
      _exit(127);
    }
  }
  // Kills and reaps a child that is still running, for example after a failed assertion. Once
  // WaitExit has reaped it, the pid may belong to another process and must not be signalled.
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // The exit code, waiting at most the given time; -1 when it is still running.
  int WaitExit(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      // With WNOHANG, waitpid returns 0 while the child runs, so the loop can keep to its limit.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A death by signal is reported the way shells do it: SIGKILL, number 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  // Waits for a line of output holding the text.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      // The whole file is read again on each round, as the child may have written more since.
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Gives an empty string while the child has not yet created the file.
  std::string Output() const {
    std::ifstream in(output_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Signal(int sig) { ::kill(pid_, sig); }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

class ServerExecutable : public testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeTempFolder(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ServerExecutable, PrintsItsAddressServesAndStopsCleanlyOnSigterm) {
  // The port has to be known beforehand, since the test looks for it in the start line.
  const int port = FreePort();
  std::ofstream(folder_ / "config.json")
      << R"({"latestVersion": "2.0", "minimumVersion": "1.0", "updateUrl": "https://u.example"})";
  ServerProcess server(folder_, {"--data-dir", (folder_ / "data").string(), "--port",
                                 std::to_string(port), "--config",
                                 (folder_ / "config.json").string()});
  ASSERT_TRUE(server.WaitFor("listening on http://127.0.0.1:" + std::to_string(port),
                             std::chrono::seconds(10)))
      << server.Output();
  httplib::Client client("127.0.0.1", port);
  // Version 1.5 lies between the minimum 1.0 and the latest 2.0, so the update is offered but not
  // forced. The body is compared as text, which also fixes the order of its keys.
  auto answer = client.Post("/api/checkVersion", "currentVersion=1.5",
                            "application/x-www-form-urlencoded");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, R"({"status":true,"isForce":false,"path":"https://u.example"})");

  server.Signal(SIGTERM);
  // Exit code 0 shows that the server handled the signal; dying from it would give 128 + 15 = 143.
  EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0) << server.Output();
  EXPECT_NE(server.Output().find("POST /api/checkVersion 200"), std::string::npos);
  // A clean close folds the write-ahead log into the database.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data" / "featherfall.db"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "featherfall.db-wal"));
}

TEST_F(ServerExecutable, RefusesToStartWithAClearMessage) {
  const int port = FreePort();
  // Something already listens on the port.
  httplib::Server other;
  ASSERT_TRUE(other.bind_to_port("127.0.0.1", port));
  std::ofstream(folder_ / "broken.json") << R"({"latestVersion": )";
  std::ofstream(folder_ / "wrong.json") << R"({"latestVersion": 3})";
  // A data folder below a plain file cannot be created, whatever rights the test runs with.
  std::ofstream(folder_ / "file") << "not a folder";
  const std::string data = (folder_ / "data").string();
  // Only the first case uses the occupied port. The other cases with a data folder pass port 0, so
  // a busy port cannot hide the message they look for.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--data-dir", data, "--port", std::to_string(port)}, "in use"},
      {{"--data-dir", data, "--port", "0", "--config", (folder_ / "broken.json").string()},
       "not a JSON object"},
      {{"--data-dir", data, "--port", "0", "--config", (folder_ / "wrong.json").string()},
       "latestVersion"},
      {{"--data-dir", data, "--port", "0", "--config", (folder_ / "missing.json").string()},
       "cannot read"},
      {{"--data-dir", (folder_ / "file" / "data").string(), "--port", "0"}, "not writable"},
      {{"--port", "eighty"}, "needs a number"},
      {{"--colour", "blue"}, "unknown option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    ServerProcess server(folder_, c.args);
    // Code 1 tells a refusal from a failed start of the executable (127) and from a server that
    // kept running (-1).
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 1);
    EXPECT_NE(server.Output().find(c.message), std::string::npos) << server.Output();
  }
}

}  // namespace
}  // namespace backend_test
