// featherfall_server_bench: the game server under load on loopback. Side by side in one run, at
// 64 connections: a trivial endpoint (the HTTP layer's own ceiling), TopScore with 100,000
// accounts, and setScore. Each run is bounded in requests and in time.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "game_requests.h"
#include "game_server.h"
#include "load_generator.h"
#include "load_run_server.h"
#include "mailer.h"
#include "settings.h"
#include "sqlite_storage.h"

namespace {

using namespace server_bench;

const int kConnections = std::getenv("FF_BENCH_CONNECTIONS") ? std::atoi(std::getenv("FF_BENCH_CONNECTIONS")) : 64;
constexpr int kAccounts = 100000;

}  // namespace

int main(int argc, char** argv) {
  // One exchange alone ("health", "TopScore" or "setScore"), for profiling; all by default.
  const std::string only = argc > 1 ? argv[1] : "";
  auto wanted = [&](const char* name) { return only.empty() || only == name; };
  const auto folder = MakeRunFolder("server-bench");
  backend::Settings settings = LoadRunSettings(folder);
  const auto endpoints = ShippedEndpoints();
  if (!endpoints) return 1;

  int status = 0;
  {
    backend::SqliteStorage storage(folder / "featherfall.db",
                                   std::clamp(settings.workers, 2, 64));
    std::printf("seeding %d accounts with progress...\n", kAccounts);
    std::fflush(stdout);
    {
      std::mt19937 random(7);
      std::vector<backend::NewAccount> accounts;
      std::vector<backend::Progress> progress;
      const std::string guns = GunInfo();
      for (int i = 0; i < kAccounts; ++i) {
        const int score = static_cast<int>(random() % 20000);
        accounts.push_back({"uuid-" + std::to_string(i), "Player" + std::to_string(i), "", "", "",
                            false, ""});
        progress.push_back({0, 0, LevelScores(score), guns, score, 100, 1});
      }
      storage.SeedAccounts(accounts, progress);
    }
    backend::MaildirMailer mailer(folder / "mail", settings.mailFrom);
    settings.port = 0;  // a free port, taken at bind; the links name it
    backend::GameServer server(settings, *endpoints, storage, mailer);
    const int port = server.Bind();
    std::thread serving([&] { server.Serve(); });
    while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // One signed-in guest per connection, as many devices uploading at once.
    std::vector<std::string> uploads;
    const std::string levels = Encode(LevelScores(400)), guns = Encode(GunInfo());
    for (int c = 0; c < kConnections; ++c) {
      auto reply = server.Service().Guest({{"deviceUniqueIdentifier", "bench-" + std::to_string(c)}});
      uploads.push_back("uuid=" + reply.body["uuid"].get<std::string>() +
                        "&api_token=" + reply.body["api_token"].get<std::string>() +
                        "&currentLevelIndex=1&currentGroupIndex=0&levelScores=" + levels +
                        "&totalScore=");
    }
    const std::string uploadTail = "&playerCoin=120&gunInfo=" + guns + "&run=3";

    const std::string topScore = endpoints->PathOf("TopScore");
    const std::string setScore = endpoints->PathOf("setScore");
    auto trivial = [](int, long) { return GetRequest("/health"); };
    // The game asks for pages 1 to 10 (its last page), so the load spreads over them.
    auto top = [&](int c, long n) {
      return FormRequest(topScore, "page=" + std::to_string((c + n) % 10 + 1));
    };
    auto upload = [&](int c, long n) {
      return FormRequest(setScore, uploads[static_cast<size_t>(c)] +
                                       std::to_string(400 + n) + uploadTail);
    };

    // A short warm-up of each path, then the measured runs.
    RunLoad(port, kConnections, 5000, std::chrono::seconds(10), trivial);
    RunLoad(port, kConnections, 5000, std::chrono::seconds(10), top);
    RunLoad(port, kConnections, 2000, std::chrono::seconds(10), upload);

    std::printf("\n%d connections on 127.0.0.1, %d accounts, %d server workers\n", kConnections,
                kAccounts, settings.workers);
    PrintHeader();
    std::vector<LoadStep> steps;
    std::vector<const char*> names;
    auto step = [&](const char* exchange, const char* title, RequestMaker request, long count) {
      if (!wanted(exchange)) return;
      steps.push_back({std::move(request), count, std::chrono::seconds(5)});
      names.push_back(title);
    };
    step("health", "GET /health (HTTP layer ceiling)", trivial, 100000);
    step("TopScore", "POST TopScore (pages 1-10)", top, 50000);
    step("setScore", "POST setScore (own account each)", upload, 15000);
    const std::vector<LoadResult> results = RunInRounds(port, kConnections, 4, steps);
    for (size_t i = 0; i < results.size(); ++i) {
      PrintRow(names[i], results[i]);
      if (results[i].failures) status = 1;
    }
    if (only.empty()) {
      const LoadResult& ceiling = results[0];
      const LoadResult& ranking = results[1];
      const double share = ranking.RequestsPerSecond() / ceiling.RequestsPerSecond();
      std::printf("\nTopScore at %.0f%% of the ceiling (goal: at least 50%%), p99 %.3f ms (goal: "
                  "under 5 ms)\n",
                  100 * share, ranking.p99Ms);
    }
    server.Stop();
    serving.join();
  }
  std::filesystem::remove_all(folder);
  return status;
}
