// featherfall-server: the game's account, progress and leaderboard server.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "game_server.h"
#include "mailer.h"
#include "service_endpoints.h"
#include "settings.h"
#include "storage_factory.h"

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "featherfall-server: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace backend;
  // Shifting by one makes "post-push" the command's own argv[0].
  if (argc > 1 && std::string(argv[1]) == "post-push") return RunPostPushCommand(argc - 1, argv + 1);
  std::string error;
  bool help = false;
  auto settings = ParseCommandLine(argc, argv, &error, &help);
  // Tested before settings, so a request for help ends with status 0 even when no settings came
  // back.
  if (help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!settings) return Fail(error + "\n" + UsageText());
  if (!settings->configFile.empty() && !ReadConfigFile(settings->configFile, &*settings, &error))
    return Fail(error);
  auto endpoints = ReadEndpointTable(settings->contentDir / "endpoints.json", &error);
  if (!endpoints) return Fail(error + " (choose the content folder with --content-dir)");

  std::error_code ec;
  std::filesystem::create_directories(settings->dataDir, ec);
  // create_directories also succeeds on a folder that already exists, so write permission is
  // checked separately.
  if (ec || ::access(settings->dataDir.c_str(), W_OK) != 0)
    return Fail("the data folder " + settings->dataDir.string() + " is not writable");

  // Signals are taken by one thread, so that the workers never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that starts them, so this must come before anything
  // below can start one. sigtimedwait also needs the signals blocked, or their default action
  // would end the process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a connection the client has closed then fails with an error instead of killing the
  // server.
  signal(SIGPIPE, SIG_IGN);

  try {
    auto storage = MakeStorage(*settings);
    auto mailer = MakeMailer(settings->smtpUrl, settings->dataDir / "mail", settings->mailFrom);
    GameServer server(*settings, *endpoints, *storage, *mailer);
    const int port = server.Bind();
    // 86400 seconds is one day, so the cutoff passed is this time yesterday, here and in the
    // hourly round.
    storage->Prune(NowSeconds() - 86400);

    std::atomic<bool> serveEnded{false};
    std::thread stopper([&] {
      while (!serveEnded) {
        timespec hour{3600, 0};
        // Returns -1 when the hour passes without a signal, which leads to the next pruning.
        int sig = sigtimedwait(&stopSignals, nullptr, &hour);
        if (sig == SIGINT || sig == SIGTERM) break;
        try {
          storage->Prune(NowSeconds() - 86400);
        } catch (const std::exception& e) {
          // A failed round is only logged and the next one tries again; an exception leaving the
          // thread would end the whole process.
          std::fprintf(stderr, "store: %s\n", e.what());
        }
      }
      // A signal that comes before the server runs would otherwise be lost.
      for (int i = 0; i < 500 && !server.IsRunning() && !serveEnded; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      server.Stop();
    });
    std::printf("featherfall-server: listening on http://%s:%d (data in %s, store %s)\n",
                settings->bind.c_str(), port, settings->dataDir.c_str(),
                settings->database.empty() ? "SQLite" : "PostgreSQL");
    // Output to a pipe or file is buffered in blocks, so without this the line could stay unseen
    // while the server runs.
    std::fflush(stdout);
    server.Serve();
    serveEnded = true;
    // Wakes the stopper from a wait of up to an hour. serveEnded is set first, so its loops end
    // too, and join does not hang when serving ended without a signal.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("featherfall-server: stopped\n");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}
