// The PostgreSQL store's reads sent into shared pipelines: each reader gets its own answer, reads
// take an idle connection before they share one, a failing read or a lost connection fails only the
// reads it concerns, and shutdown ends the reads out and the ones waiting for room.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "backend/shared_postgres.h"
#include "support/temp_store.h"

namespace backend_test {
namespace {

using backend::NewAccount;
using backend::PgReadPipelines;
using backend::PostgresStorage;
using backend::Progress;

constexpr int kRanked = 300;

std::string Name(int i) { return "Player" + std::to_string(i); }
// The seeded players rank in the order they were made, each above the next.
std::int64_t ScoreOf(int i) { return 1000 + kRanked - i; }

void SeedRanked(PostgresStorage& store) {
  std::vector<NewAccount> accounts;
  std::vector<Progress> progress;
  for (int i = 0; i < kRanked; ++i) {
    accounts.push_back(NewAccount{"uuid-" + std::to_string(i), Name(i), "", "", "", false, ""});
    progress.push_back(Progress{0, 0, "{}", "{}", ScoreOf(i), 0, 0});
  }
  store.SeedAccounts(accounts, progress);
}

// Whether the page is the one of the seeded ranking at that offset.
bool IsPageAt(const std::vector<backend::RankedPlayer>& rows, int offset, int limit) {
  if (static_cast<int>(rows.size()) != limit) return false;
  for (int k = 0; k < limit; ++k)
    if (rows[k].username != Name(offset + k) || rows[k].totalScore != ScoreOf(offset + k))
      return false;
  return true;
}

// The leaderboard's page, read through pipelines of a chosen shape rather than the store's own.
const backend::PgStatement kPage{
    "test_page",
    "SELECT username, total_score FROM accounts ORDER BY total_score DESC, id LIMIT $1 OFFSET $2"};

std::vector<backend::RankedPlayer> ReadPage(PgReadPipelines& reads, int offset, int limit) {
  backend::PgResult r = reads.Read(kPage, {std::to_string(limit), std::to_string(offset)});
  std::vector<backend::RankedPlayer> rows;
  for (int i = 0; i < r.Rows(); ++i) rows.push_back({r.Text(i, 0), r.Int(i, 1)});
  return rows;
}

enum class Outcome { pending, rightPage, wrongPage, unavailable, failed };

// A reader of one page on a thread of its own, and how its read ended.
struct PageReader {
  PageReader(PgReadPipelines& reads, int offset, int limit = 5) {
    thread = std::thread([this, &reads, offset, limit] {
      try {
        outcome = IsPageAt(ReadPage(reads, offset, limit), offset, limit) ? Outcome::rightPage
                                                                          : Outcome::wrongPage;
      } catch (const backend::StorageUnavailable&) {
        outcome = Outcome::unavailable;
      } catch (const std::exception&) {
        outcome = Outcome::failed;
      }
    });
  }
  ~PageReader() {
    if (thread.joinable()) thread.join();
  }
  Outcome Join() {
    thread.join();
    return outcome;
  }
  std::thread thread;
  std::atomic<Outcome> outcome{Outcome::pending};
};

class PostgresReadPipelines : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::MakeTempFolder();
    database_ = PostgresDatabaseFor(folder_);
    store_ = std::make_unique<PostgresStorage>(conninfo(), 8);
    SeedRanked(*store_);
  }
  void TearDown() override {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string conninfo() const { return SharedPostgres().ConnectionString(database_); }

  // The database's processes of the given kind: waiting for a table lock, or the store's own.
  std::set<std::string> Pids(const std::string& condition) {
    std::istringstream in(SharedPostgres().Query(
        "SELECT string_agg(pid::text, ' ') FROM pg_stat_activity WHERE datname = '" + database_ +
            "' AND " + condition,
        database_));
    std::set<std::string> pids;
    for (std::string pid; in >> pid;) pids.insert(pid);
    return pids;
  }
  std::set<std::string> LockWaiters() { return Pids("wait_event_type = 'Lock'"); }
  int Connections() {
    return static_cast<int>(Pids("application_name = 'featherfall-server'").size());
  }

  static bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Starts a reader and waits until its read is out, so that the reads go out in a known order.
  void SendPage(std::vector<std::unique_ptr<PageReader>>& readers, PgReadPipelines& reads,
                int offset) {
    const int before = reads.Out();
    readers.push_back(std::make_unique<PageReader>(reads, offset));
    ASSERT_TRUE(WaitFor([&] { return reads.Out() == before + 1; }));
  }

  std::filesystem::path folder_;
  std::string database_;
  std::unique_ptr<PostgresStorage> store_;
};

// Holds the accounts table against every read, so that the reads sent wait in the database, the
// first of each connection on the lock and the others behind it in the connection's pipeline.
class TableLock {
 public:
  explicit TableLock(const std::string& conninfo) : holder_(conninfo) {
    holder_.Exec("BEGIN");
    holder_.Exec("LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE");
  }
  void Release() { holder_.Exec("ROLLBACK"); }

 private:
  backend::PgConnection holder_;
};

TEST_F(PostgresReadPipelines, ConcurrentReadersGetEachTheirOwnPageWhileScoresChange) {
  PostgresStorage& store = *store_;
  // Players below the seeded ones, whose scores change while the pages are read.
  std::vector<std::int64_t> movers;
  for (int w = 0; w < 4; ++w) {
    backend::Account a;
    ASSERT_FALSE(store.CreateAccount(NewAccount{"uuid-m" + std::to_string(w),
                                                "Mover" + std::to_string(w), "", "", "", false, ""},
                                     &a)
                     .any());
    movers.push_back(a.id);
  }
  std::atomic<int> wrongPages{0}, staleReads{0}, failures{0}, mostOut{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&, t] {
      for (int n = 0; n < 60; ++n) {
        const int offset = (t * 7 + n * 13) % (kRanked - 10);
        try {
          if (!IsPageAt(store.TopScores(offset, 10), offset, 10)) ++wrongPages;
        } catch (const std::exception&) {
          ++failures;
        }
        const int out = store.ReadPipelines().Out();
        int most = mostOut.load();
        while (out > most && !mostOut.compare_exchange_weak(most, out)) {}
      }
    });
  for (int w = 0; w < 4; ++w)
    threads.emplace_back([&, w] {
      for (int k = 1; k <= 40; ++k) {
        const std::int64_t score = k * 10 + w;
        try {
          store.SaveProgress(movers[w], Progress{1, 0, "{}", "{}", score, 0, k});
          // A read asked for after the write finished sees it, whatever else is out with it.
          if (store.LoadProgress(movers[w])->totalScore != score) ++staleReads;
          if (store.FindByUuid("uuid-m" + std::to_string(w))->run != k) ++staleReads;
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrongPages.load(), 0);
  EXPECT_EQ(staleReads.load(), 0);
  EXPECT_EQ(failures.load(), 0);
  // The store's reads share one connection here, so the readers did have reads out together.
  ASSERT_EQ(store.ReadPipelines().Connections(), 1);
  EXPECT_GT(mostOut.load(), 1);
}

TEST_F(PostgresReadPipelines, ReadsTakeAnIdleConnectionBeforeSharingAPipeline) {
  backend::PgPool pool(conninfo(), 8);
  PgReadPipelines reads(pool, 3, 4);
  // One read at a time needs one connection only.
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(IsPageAt(ReadPage(reads, n, 5), n, 5));
  EXPECT_EQ(Connections(), 2);  // the store's own, and the one the reads took

  TableLock lock(conninfo());
  std::vector<std::unique_ptr<PageReader>> readers;
  for (int n = 0; n < 3; ++n) SendPage(readers, reads, 10 * n);
  // Each of the first reads went out on a connection of its own.
  EXPECT_TRUE(WaitFor([&] { return LockWaiters().size() == 3; }));
  for (int n = 3; n < 7; ++n) SendPage(readers, reads, 10 * n);
  // The later ones went out at once into the connections' pipelines, behind the first.
  EXPECT_EQ(reads.Out(), 7);
  EXPECT_EQ(reads.WaitingForRoom(), 0);
  EXPECT_EQ(LockWaiters().size(), 3u);
  lock.Release();
  for (auto& r : readers) EXPECT_EQ(r->Join(), Outcome::rightPage);
}

TEST_F(PostgresReadPipelines, AFailingReadFailsAloneAndTheOthersInItsPipelineGetTheirPages) {
  // A negative offset is refused by the database as the read runs.
  struct Case {
    const char* name;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {"first", {-1, 5, 10, 20}},
      {"between", {5, -1, 10, -1, 20}},
      {"last", {5, 10, -1}},
  };
  // With a sync point after each read, or one shared by the reads out together, where the database
  // skips the reads after a failing one up to the sync and they are sent again.
  for (const int syncEvery : {1, 4})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", a sync point every " + std::to_string(syncEvery));
    backend::PgPool pool(conninfo(), 4);
    PgReadPipelines reads(pool, 1, 8, syncEvery);
    TableLock lock(conninfo());
    std::vector<std::unique_ptr<PageReader>> readers;
    for (int offset : c.offsets) SendPage(readers, reads, offset);
    lock.Release();
    for (size_t i = 0; i < readers.size(); ++i)
      EXPECT_EQ(readers[i]->Join(), c.offsets[i] < 0 ? Outcome::failed : Outcome::rightPage)
          << "read " << i;
    // The connection carries on.
    EXPECT_TRUE(IsPageAt(ReadPage(reads, 7, 5), 7, 5));
  }
}

TEST_F(PostgresReadPipelines, AConnectionLostMidPipelineFailsExactlyTheReadsOutOnIt) {
  backend::PgPool pool(conninfo(), 8);
  PgReadPipelines reads(pool, 2, 8);
  TableLock lock(conninfo());
  // The reads go out by turns on the two connections, three on each.
  std::vector<std::unique_ptr<PageReader>> readers;
  for (int n = 0; n < 6; ++n) SendPage(readers, reads, 3 * n);
  ASSERT_TRUE(WaitFor([&] { return LockWaiters().size() == 2; }));
  const std::string lost = *LockWaiters().begin();
  SharedPostgres().Query("SELECT pg_terminate_backend(" + lost + ")", database_);
  std::set<size_t> unavailable;
  ASSERT_TRUE(WaitFor([&] {
    unavailable.clear();
    for (size_t i = 0; i < readers.size(); ++i)
      if (readers[i]->outcome == Outcome::unavailable) unavailable.insert(i);
    return unavailable.size() == 3;
  }));
  EXPECT_EQ(reads.Out(), 3);
  EXPECT_TRUE(unavailable == std::set<size_t>({0, 2, 4}) ||
              unavailable == std::set<size_t>({1, 3, 5}));
  // The next read takes the connection that is now idle, opened anew.
  SendPage(readers, reads, 100);
  ASSERT_TRUE(WaitFor([&] { return LockWaiters().size() == 2 && !LockWaiters().count(lost); }));
  lock.Release();
  for (size_t i = 0; i < readers.size(); ++i)
    EXPECT_EQ(readers[i]->Join(), unavailable.count(i) ? Outcome::unavailable : Outcome::rightPage)
        << "read " << i;
}

TEST_F(PostgresReadPipelines, ShutdownEndsTheReadsOutAndWaitingAndLeavesNoConnectionOpen) {
  // The store's own connections are not the reads'.
  store_.reset();
  auto pool = std::make_unique<backend::PgPool>(conninfo(), 4);
  auto reads = std::make_unique<PgReadPipelines>(*pool, 2, 2);
  auto lock = std::make_unique<TableLock>(conninfo());
  std::vector<std::unique_ptr<PageReader>> readers;
  for (int n = 0; n < 4; ++n) SendPage(readers, *reads, 0);
  // Every pipeline is as deep as it may be: the next reads wait for room.
  for (int n = 0; n < 3; ++n) readers.push_back(std::make_unique<PageReader>(*reads, 0));
  ASSERT_TRUE(WaitFor([&] { return reads->WaitingForRoom() == 3; }));
  EXPECT_EQ(reads->Out(), 4);

  // The table stays locked: the reads out are cancelled rather than waited for.
  reads.reset();
  for (auto& r : readers) EXPECT_EQ(r->Join(), Outcome::unavailable);
  pool.reset();
  lock.reset();
  EXPECT_TRUE(WaitFor([&] { return Connections() == 0; }));
}

}  // namespace
}  // namespace backend_test
