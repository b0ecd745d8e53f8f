// featherfall_storage_bench: the game server on each storage backend, at 1,000,000 accounts.
//
// For SQLite and then PostgreSQL (a private server in a temporary folder, PostgreSQL's durable
// defaults), in one run: seed the accounts with progress in bulk (COPY for PostgreSQL), then drive
// the server on 127.0.0.1 at 64 connections with TopScore pages 1 to 10, levelScores, setScore and
// a mix of them, beside the trivial endpoint's ceiling (the two taking turns in short rounds, so the
// machine's other load falls on both alike), and where each request's processor time went (load
// generator, server, PostgreSQL). Every run is bounded in requests and time.
//
//     featherfall_storage_bench            the side-by-side figures (make bench)
//     featherfall_storage_bench --soak     a steady mixed load on PostgreSQL for ten minutes, in
//                                          windows, checking that memory and p99 stay flat
//                                          (make soak; FF_SOAK_SECONDS shortens it)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "credentials.h"
#include "game_requests.h"
#include "game_server.h"
#include "load_generator.h"
#include "load_run_server.h"
#include "mailer.h"
#include "postgres_storage.h"
#include "scratch_postgres.h"
#include "settings.h"
#include "sqlite_storage.h"

namespace {

using namespace server_bench;
using Clock = std::chrono::steady_clock;

constexpr int kConnections = 64;
constexpr int kAccounts = 1000000;
constexpr int kBatch = 50000;
constexpr int kSignedIn = 20000;  // seeded accounts given a token, for levelScores and setScore

// A process's own memory: its private resident pages, leaving out the shared buffers and mapped
// files that fill up as caches warm and are not the process's to leak.
long PrivateKb(const std::string& statusFile = "/proc/self/status") {
  std::ifstream in(statusFile);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
  return 0;
}

// Seeds the accounts in batches, so the memory of the load stays small. Gives seconds taken.
template <typename Seed>
double SeedAll(const char* backendName, Seed seed) {
  std::printf("%s: seeding %d accounts with progress", backendName, kAccounts);
  std::fflush(stdout);
  const auto start = Clock::now();
  std::mt19937 random(7);
  const std::string guns = GunInfo();
  for (int first = 0; first < kAccounts; first += kBatch) {
    std::vector<backend::NewAccount> accounts;
    std::vector<backend::Progress> progress;
    for (int i = first; i < first + kBatch; ++i) {
      const int score = static_cast<int>(random() % 20000);
      accounts.push_back({"uuid-" + std::to_string(i), "Player" + std::to_string(i), "", "",
                          "", false, ""});
      progress.push_back({0, 0, LevelScores(score), guns, score, 100, 1});
    }
    seed(accounts, progress);
    if ((first / kBatch) % 4 == 3) {
      std::printf(" %dk", (first + kBatch) / 1000);
      std::fflush(stdout);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("\n%s: seeded in %.1f s\n", backendName, seconds);
  return seconds;
}

struct Results {
  double seedSeconds = 0;
  LoadResult health, top, levels, upload, mix;
};

// The server on the store, its signed-in players, and the request makers of each exchange.
class Drive {
 public:
  Drive(backend::Storage& storage, const backend::EndpointTable& endpoints,
        const std::filesystem::path& folder, const backend::Settings& settings)
      : endpoints_(endpoints), settings_(settings), mailer_(folder / "mail", settings.mailFrom) {
    // Players spread over the whole table, each with a token of its own.
    std::printf("signing in %d of the seeded players...\n", kSignedIn);
    std::fflush(stdout);
    for (int k = 0; k < kSignedIn; ++k) {
      const int i = static_cast<int>((static_cast<long>(k) * 7919) % kAccounts);
      auto account = storage.FindByUuid("uuid-" + std::to_string(i));
      if (!account) throw std::runtime_error("a seeded account is missing");
      const std::string token = backend::NewSecret();
      storage.PutToken(account->id, "bench", backend::SecretHash(token));
      signedIn_.push_back("uuid=" + account->uuid + "&api_token=" + token);
    }
    levels_ = Encode(LevelScores(400));
    guns_ = Encode(GunInfo());
    settings_.port = 0;
    // The server keeps a reference to its settings, so they live as long as it does.
    server_ = std::make_unique<backend::GameServer>(settings_, endpoints_, storage, mailer_);
    port_ = server_->Bind();
    serving_ = std::thread([this] { server_->Serve(); });
    while (!server_->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    workers_ = settings.workers;
  }
  ~Drive() {
    server_->Stop();
    serving_.join();
  }

  int port() const { return port_; }
  int workers() const { return workers_; }

  std::string Health(int, long) const { return GetRequest("/health"); }
  // The game asks for pages 1 to 10 (its last page), so the load spreads over them.
  std::string Top(int c, long n) const {
    return FormRequest(endpoints_.PathOf("TopScore"), "page=" + std::to_string((c + n) % 10 + 1));
  }
  const std::string& Player(int c, long n) const {
    return signedIn_[static_cast<size_t>((c * 7727L + n * 131L) % kSignedIn)];
  }
  std::string Levels(int c, long n) const {
    return FormRequest(endpoints_.PathOf("levelScores"), Player(c, n));
  }
  std::string Upload(int c, long n) const {
    return FormRequest(endpoints_.PathOf("setScore"),
                       Player(c, n) + "&currentLevelIndex=1&currentGroupIndex=0&levelScores=" +
                           levels_ + "&totalScore=" + std::to_string(400 + (n % 20000)) +
                           "&playerCoin=120&gunInfo=" + guns_ + "&run=3");
  }
  // A game's traffic: players look at the leaderboard more than they upload.
  std::string Mix(int c, long n) const {
    switch ((c + n) % 10) {
      case 0: case 1: case 2: case 3: case 4: return Top(c, n);
      case 5: case 6: case 7: return Levels(c, n);
      default: return Upload(c, n);
    }
  }

 private:
  const backend::EndpointTable& endpoints_;
  backend::Settings settings_;
  backend::MaildirMailer mailer_;
  std::vector<std::string> signedIn_;
  std::string levels_, guns_;
  std::unique_ptr<backend::GameServer> server_;
  std::thread serving_;
  int port_ = 0;
  int workers_ = 0;
};

// Where a request's processor time went, in microseconds: the load generator's connection
// threads, the game server, the database's processes.
void PrintCpuRow(const std::string& exchange, const LoadResult& r) {
  const double client = r.CpuMicrosPerRequest(r.clientCpuSeconds);
  const double server = r.CpuMicrosPerRequest(r.processCpuSeconds - r.clientCpuSeconds);
  const double database = r.CpuMicrosPerRequest(r.otherCpuSeconds);
  std::printf("%-44s %9.1f %9.1f %9.1f %9.1f\n", exchange.c_str(), client, server, database,
              client + server + database);
}

double CpuPerRequest(const LoadResult& r) {
  return r.CpuMicrosPerRequest(r.processCpuSeconds + r.otherCpuSeconds);
}

// The single-statement reads and round trips the PostgreSQL store has sent so far.
using SentReads = std::function<backend::PgReadBatches::Sent()>;

// How many reads shared a round trip to the database over a run, when the store batches them.
class Sharing {
 public:
  explicit Sharing(const SentReads& sent) : sent_(sent) {
    if (sent_) start_ = sent_();
  }
  void Print() const {
    if (!sent_) return;
    const auto now = sent_();
    const long reads = now.reads - start_.reads;
    const long trips = now.roundTrips - start_.roundTrips;
    const long statements = now.statements - start_.statements;
    std::printf("  %ld single-statement reads in %ld round trips, %.2f a round trip, as %ld "
                "statements\n",
                reads, trips, trips ? double(reads) / trips : 0.0, statements);
  }

 private:
  const SentReads& sent_;
  backend::PgReadBatches::Sent start_;
};

Results Measure(const char* name, Drive& d, const CpuClock& databaseCpu,
                const SentReads& sent = {}) {
  Results r;
  RequestMaker health = [&](int c, long n) { return d.Health(c, n); };
  RequestMaker top = [&](int c, long n) { return d.Top(c, n); };
  RequestMaker levels = [&](int c, long n) { return d.Levels(c, n); };
  RequestMaker upload = [&](int c, long n) { return d.Upload(c, n); };
  RequestMaker mix = [&](int c, long n) { return d.Mix(c, n); };
  // A short warm-up of each path, then the measured runs.
  for (const RequestMaker* m : {&health, &top, &levels, &upload})
    RunLoad(d.port(), kConnections, 3000, std::chrono::seconds(10), *m);
  const std::string prefix = std::string(name) + " ";
  // The ceiling and TopScore take turns in short rounds, as their ratio is the goal.
  const Sharing pagesShared(sent);
  const auto paired = RunInRounds(d.port(), kConnections, 4,
                                  {{health, 75000, std::chrono::seconds(4)},
                                   {top, 50000, std::chrono::seconds(4)}},
                                  databaseCpu);
  r.health = paired[0];
  PrintRow(prefix + "GET /health (HTTP ceiling)", r.health);
  r.top = paired[1];
  PrintRow(prefix + "TopScore pages 1-10", r.top);
  pagesShared.Print();
  std::printf("  processor time per request, us:%13s %9s %9s %9s %9s\n", "", "load gen", "server",
              "database", "total");
  PrintCpuRow("  GET /health", r.health);
  PrintCpuRow("  TopScore pages 1-10", r.top);
  // With every core busy, the ratio of rates follows the ratio of processor time per request;
  // unlike the rates, this one does not move with the machine's other load.
  std::printf("  TopScore at %.0f%% of the ceiling by processor time per request\n",
              100 * CpuPerRequest(r.health) / std::max(0.001, CpuPerRequest(r.top)));
  const Sharing levelsShared(sent);
  r.levels = RunLoad(d.port(), kConnections, 150000, std::chrono::seconds(15), levels);
  PrintRow(prefix + "levelScores (20,000 players)", r.levels);
  levelsShared.Print();
  const Sharing uploadsShared(sent);
  r.upload = RunLoad(d.port(), kConnections, 60000, std::chrono::seconds(15), upload);
  PrintRow(prefix + "setScore (20,000 players)", r.upload);
  uploadsShared.Print();
  const Sharing mixShared(sent);
  r.mix = RunLoad(d.port(), kConnections, 100000, std::chrono::seconds(15), mix);
  PrintRow(prefix + "mix 5 TopScore:3 levelScores:2 setScore", r.mix);
  mixShared.Print();
  return r;
}

void Header(int workers) {
  std::printf("\n%d connections on 127.0.0.1, %d accounts, %d server workers\n", kConnections,
              kAccounts, workers);
  PrintHeader();
}

// PostgreSQL's own processes, summed: the server and the backends of our connections.
// PostgreSQL's processes' own memory, by what they are: the connections (the server's pool
// and the bench's own), PostgreSQL's own processes (checkpointer, writers, launchers), and its
// autovacuum workers, which come when the writes have left enough dead rows, hold up to
// autovacuum_work_mem while they run, and leave.
struct PostgresMemory {
  long connectionsKb = 0;
  int connections = 0;
  long ownKb = 0;
  long vacuumKb = 0;
  double PerConnectionKb() const { return connections ? double(connectionsKb) / connections : 0.0; }
};

PostgresMemory PostgresPrivate(backend_testing::ScratchPostgres& pg) {
  const auto sum = [&pg](const std::string& kinds, int* count) {
    const std::string pids =
        pg.Query("SELECT string_agg(pid::text, ' ') FROM pg_stat_activity WHERE backend_type " + kinds);
    std::istringstream in(pids);
    std::string pid;
    long total = 0;
    while (in >> pid) {
      total += PrivateKb("/proc/" + pid + "/status");
      if (count) ++*count;
    }
    return total;
  };
  PostgresMemory m;
  m.connectionsKb = sum("= 'client backend'", &m.connections);
  m.vacuumKb = sum("= 'autovacuum worker'", nullptr);
  m.ownKb = sum("NOT IN ('client backend', 'autovacuum worker')", nullptr);
  return m;
}

int Soak(backend_testing::ScratchPostgres& pg, backend::Storage& storage,
         const backend::EndpointTable& endpoints, const std::filesystem::path& folder,
         const backend::Settings& settings) {
  const char* limit = std::getenv("FF_SOAK_SECONDS");
  const int totalSeconds = limit ? std::max(60, std::atoi(limit)) : 600;
  constexpr int kWindow = 30;
  constexpr int kRate = 4000;  // requests per second, steady
  Drive d(storage, endpoints, folder, settings);
  std::printf("\nsoak: PostgreSQL, mixed load at %d requests/s on %d connections, %d s in %d s "
              "windows\n", kRate, kConnections, totalSeconds, kWindow);
  std::printf("%6s %9s %7s %10s %8s %8s %10s %6s %8s %10s %10s\n", "at s", "requests", "failed",
              "req/s", "p50 ms", "p99 ms", "server MB", "conns", "MB/conn", "pg own MB",
              "vacuum MB");
  std::vector<LoadResult> windows;
  std::vector<long> serverKb;
  std::vector<PostgresMemory> postgres;
  long failures = 0;
  for (int at = 0; at < totalSeconds; at += kWindow) {
    const auto start = Clock::now();
    // Each connection sends on its own schedule, so the load is steady rather than flat out.
    const auto gap = std::chrono::duration<double>(static_cast<double>(kConnections) / kRate);
    RequestMaker paced = [&](int c, long n) {
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<Clock::duration>(gap * (n + c / double(kConnections))));
      return d.Mix(c, n);
    };
    LoadResult w = RunLoad(d.port(), kConnections, static_cast<long>(kRate) * kWindow,
                           std::chrono::seconds(kWindow + 10), paced);
    windows.push_back(w);
    serverKb.push_back(PrivateKb());
    postgres.push_back(PostgresPrivate(pg));
    const PostgresMemory& m = postgres.back();
    failures += w.failures;
    std::printf("%6d %9ld %7ld %10.0f %8.3f %8.3f %10.1f %6d %8.2f %10.1f %10.1f\n", at + kWindow,
                w.requests, w.failures, w.RequestsPerSecond(), w.p50Ms, w.p99Ms,
                serverKb.back() / 1024.0, m.connections, m.PerConnectionKb() / 1024.0,
                m.ownKb / 1024.0, m.vacuumKb / 1024.0);
    std::fflush(stdout);
  }
  // The first window warms the caches; flat means the last window within bounds of the second.
  const size_t base = windows.size() > 2 ? 1 : 0;
  const double p99Growth = windows.back().p99Ms / std::max(0.001, windows[base].p99Ms);
  const long serverGrowth = serverKb.back() - serverKb[base];
  // The pool opens a connection when every open one is busy and keeps it, up to its size, so a
  // moment with more requests at once adds a connection's few megabytes for good; a leak would
  // be a connection's own memory growing, so that is judged per connection.
  const double perConnectionGrowth =
      postgres.back().PerConnectionKb() - postgres[base].PerConnectionKb();
  const long ownGrowth = postgres.back().ownKb - postgres[base].ownKb;
  long expected = 0;
  for (const auto& w : windows) expected += w.requests + w.failures;
  const bool flat = p99Growth < 2.0 && serverGrowth < 32 * 1024 &&
                    perConnectionGrowth < 2 * 1024 && ownGrowth < 32 * 1024;
  std::printf("\nsoak: %ld requests, %ld failed (goal: none); p99 %.3f -> %.3f ms (x%.2f, goal: "
              "under x2); server memory %+.1f MB (goal: under 32); PostgreSQL: %d -> %d "
              "connections, %+.2f MB each (goal: under 2), its own processes %+.1f MB (goal: "
              "under 32): %s\n",
              expected, failures, windows[base].p99Ms, windows.back().p99Ms, p99Growth,
              serverGrowth / 1024.0, postgres[base].connections, postgres.back().connections,
              perConnectionGrowth / 1024.0, ownGrowth / 1024.0,
              failures == 0 && flat ? "flat" : "NOT FLAT");
  return failures == 0 && flat ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool soak = argc > 1 && std::string(argv[1]) == "--soak";
  // "--only PostgreSQL" or "--only SQLite" measures one store alone.
  const std::string only = argc > 2 && std::string(argv[1]) == "--only" ? argv[2] : "";
  const auto folder = MakeRunFolder("storage-bench");
  backend::Settings settings = LoadRunSettings(folder);
  const int pool = std::clamp(settings.workers, 2, 64);
  const auto endpoints = ShippedEndpoints();
  if (!endpoints) return 1;

  int status = 0;
  try {
    backend_testing::ScratchPostgresOptions options;
    options.durable = true;
    options.sharedBuffers = "1GB";
    backend_testing::ScratchPostgres pg(options);
    pg.EnsureDatabase("featherfall");

    if (soak) {
      backend::PostgresStorage storage(pg.ConnectionString("featherfall"), pool);
      SeedAll("PostgreSQL", [&](const auto& a, const auto& p) { storage.SeedAccounts(a, p); });
      storage.FinishBulkLoad();
      pg.Query("CHECKPOINT");  // the seed's pages written now, not during the measured runs
      status = Soak(pg, storage, *endpoints, folder, settings);
    } else {
      Results sqlite, postgres;
      int workers = settings.workers;
      // --only names the one store to drive.
      const bool ranSqlite = only.empty() || only == "SQLite";
      const bool ranPostgres = only.empty() || only == "PostgreSQL";
      if (ranSqlite) {
        backend::SqliteStorage storage(folder / "featherfall.db", pool);
        sqlite.seedSeconds = SeedAll("SQLite", [&](const auto& a, const auto& p) {
          storage.SeedAccounts(a, p);
        });
        Drive d(storage, *endpoints, folder, settings);
        Header(d.workers());
        sqlite = [&] { auto r = Measure("SQLite", d, {}); r.seedSeconds = sqlite.seedSeconds; return r; }();
      }
      std::filesystem::remove(folder / "featherfall.db");
      if (ranPostgres) {
        backend::PostgresStorage storage(pg.ConnectionString("featherfall"), pool);
        postgres.seedSeconds = SeedAll("PostgreSQL", [&](const auto& a, const auto& p) {
          storage.SeedAccounts(a, p);
        });
        storage.FinishBulkLoad();
        pg.Query("CHECKPOINT");
        Drive d(storage, *endpoints, folder, settings);
        Header(d.workers());
        postgres = [&] {
          auto r = Measure("PostgreSQL", d, [&] { return pg.CpuSeconds(); },
                           [&] { return storage.ReadBatches().SentSoFar(); });
          r.seedSeconds = postgres.seedSeconds;
          return r;
        }();
      }
      std::printf("\nseed of %d accounts with progress:", kAccounts);
      if (ranSqlite) std::printf(" SQLite %.1f s%s", sqlite.seedSeconds, ranPostgres ? "," : "");
      if (ranPostgres) std::printf(" PostgreSQL (COPY) %.1f s", postgres.seedSeconds);
      std::printf("\n");
      if (ranPostgres) {
        const double share = postgres.top.RequestsPerSecond() /
                             std::max(1.0, postgres.health.RequestsPerSecond());
        std::printf("PostgreSQL TopScore at %.0f%% of the ceiling (goal: at least 33%%), p99 %.3f ms "
                    "(goal: under 10 ms)%s\n",
                    100 * share, postgres.top.p99Ms,
                    share >= 1.0 / 3 && postgres.top.p99Ms < 10 ? "" : "  GOAL MISSED");
      }
      (void)workers;
      for (const Results* r : {&sqlite, &postgres})
        for (const LoadResult* l : {&r->health, &r->top, &r->levels, &r->upload, &r->mix})
          if (l->failures) status = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "featherfall_storage_bench: %s\n", e.what());
    status = 1;
  }
  std::filesystem::remove_all(folder);
  return status;
}
