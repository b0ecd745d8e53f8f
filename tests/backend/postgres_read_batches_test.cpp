// The PostgreSQL store's reads that share a round trip: each reader gets its own answer, a failing
// read or a lost connection fails only the reads it concerns, and shutdown ends the waiting ones.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "backend/shared_postgres.h"

namespace backend_test {
namespace {

using backend::NewAccount;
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

// Whether the page is the one of the seeded ranking at that offset (shorter past its end).
bool IsPageAt(const std::vector<backend::RankedPlayer>& rows, int offset, int limit) {
  const int expected = std::max(0, std::min(limit, kRanked - offset));
  if (static_cast<int>(rows.size()) != expected) return false;
  for (int k = 0; k < expected; ++k)
    if (rows[k].username != Name(offset + k) || rows[k].totalScore != ScoreOf(offset + k))
      return false;
  return true;
}

enum class Outcome { pending, rightPage, wrongPage, unavailable, failed };

// A reader of one page on a thread of its own, and how its read ended.
struct PageReader {
  PageReader(PostgresStorage& store, int offset, int limit = 5) {
    thread = std::thread([this, &store, offset, limit] {
      try {
        outcome = IsPageAt(store.TopScores(offset, limit), offset, limit) ? Outcome::rightPage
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

class PostgresReadBatches : public PostgresDatabaseTest {
 protected:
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

  static bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
};

// Holds the accounts table against every read, so that the reads sent wait in the database and
// the ones after them queue for the next batch.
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

TEST_F(PostgresReadBatches, ConcurrentReadersGetEachTheirOwnPageWhileScoresChange) {
  PostgresStorage store(conninfo(), 8);
  SeedRanked(store);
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
  std::atomic<int> wrongPages{0}, staleReads{0}, failures{0}, mostWaiting{0};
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
        const int waiting = store.ReadBatches().Waiting();
        int most = mostWaiting.load();
        while (waiting > most && !mostWaiting.compare_exchange_weak(most, waiting)) {}
      }
    });
  for (int w = 0; w < 4; ++w)
    threads.emplace_back([&, w] {
      for (int k = 1; k <= 40; ++k) {
        const std::int64_t score = k * 10 + w;
        try {
          store.SaveProgress(movers[w], Progress{1, 0, "{}", "{}", score, 0, k});
          // A read asked for after the write finished sees it, batched or not.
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
  // The readers did share batches.
  EXPECT_GT(mostWaiting.load(), 1);
}

TEST_F(PostgresReadBatches, AFailingReadFailsAloneAndTheOthersInItsBatchGetTheirPages) {
  PostgresStorage store(conninfo(), 8);
  SeedRanked(store);
  const int batches = store.ReadBatches().Batches();
  TableLock lock(conninfo());
  std::vector<std::unique_ptr<PageReader>> sent;
  for (int b = 0; b < batches; ++b) sent.push_back(std::make_unique<PageReader>(store, 0));
  ASSERT_TRUE(WaitFor([&] { return static_cast<int>(LockWaiters().size()) == batches; }));
  // One batch, in this order; a negative offset is refused by the database when it runs.
  const int offsets[] = {5, -1, 10, 20};
  std::vector<std::unique_ptr<PageReader>> queued;
  for (int offset : offsets) {
    queued.push_back(std::make_unique<PageReader>(store, offset));
    ASSERT_TRUE(WaitFor([&] { return store.ReadBatches().Waiting() == static_cast<int>(queued.size()); }));
  }
  lock.Release();
  for (auto& r : sent) EXPECT_EQ(r->Join(), Outcome::rightPage);
  const Outcome expected[] = {Outcome::rightPage, Outcome::failed, Outcome::rightPage,
                              Outcome::rightPage};
  for (size_t i = 0; i < queued.size(); ++i)
    EXPECT_EQ(queued[i]->Join(), expected[i]) << "offset " << offsets[i];
}

TEST_F(PostgresReadBatches, NeighbouringPagesQueuedTogetherShareOneReadAndEachGetsItsOwnRows) {
  PostgresStorage store(conninfo(), 8);
  SeedRanked(store);
  // The statement prepared already, so that what waits for the lock is the batch itself.
  ASSERT_TRUE(IsPageAt(store.TopScores(0, 5), 0, 5));
  const int batches = store.ReadBatches().Batches();
  TableLock lock(conninfo());
  std::vector<std::unique_ptr<PageReader>> sent;
  for (int b = 0; b < batches; ++b) sent.push_back(std::make_unique<PageReader>(store, 0));
  ASSERT_TRUE(WaitFor([&] { return static_cast<int>(LockWaiters().size()) == batches; }));
  struct Page {
    int offset, limit;
  };
  // The same page twice, one overlapping it, one a little further on: one read of rows 0 to 24.
  // A page far down and one running past the last player are each read alone.
  const Page pages[] = {{20, 5}, {0, 5}, {3, 5}, {200, 5}, {0, 5}, {kRanked - 4, 10}};
  std::vector<std::unique_ptr<PageReader>> queued;
  for (const Page& page : pages) {
    queued.push_back(std::make_unique<PageReader>(store, page.offset, page.limit));
    ASSERT_TRUE(WaitFor([&] { return store.ReadBatches().Waiting() == static_cast<int>(queued.size()); }));
  }
  const auto before = store.ReadBatches().SentSoFar();
  lock.Release();
  for (auto& r : sent) EXPECT_EQ(r->Join(), Outcome::rightPage);
  for (size_t i = 0; i < queued.size(); ++i)
    EXPECT_EQ(queued[i]->Join(), Outcome::rightPage) << "offset " << pages[i].offset;
  const auto after = store.ReadBatches().SentSoFar();
  EXPECT_EQ(after.roundTrips - before.roundTrips, 1);
  EXPECT_EQ(after.reads - before.reads, static_cast<long>(std::size(pages)));
  EXPECT_EQ(after.statements - before.statements, 3);
}

TEST_F(PostgresReadBatches, APageWaitsToShareWhileHalfTheBatchesAreOutAndOtherReadsStartOneOfTheirOwn) {
  PostgresStorage store(conninfo(), 16);
  SeedRanked(store);
  ASSERT_EQ(store.ReadBatches().Batches(), 2);
  TableLock lock(conninfo());
  PageReader first(store, 0);
  ASSERT_TRUE(WaitFor([&] { return LockWaiters().size() == 1; }));
  PageReader second(store, 5);
  ASSERT_TRUE(WaitFor([&] { return store.ReadBatches().Waiting() == 1; }));
  std::atomic<bool> found{false};
  std::thread lookUp([&] { found = store.FindByUuid("uuid-7").has_value(); });
  // The look-up goes out at once, beside the first page; the second page still waits.
  EXPECT_TRUE(WaitFor([&] { return LockWaiters().size() == 2; }));
  EXPECT_EQ(store.ReadBatches().Waiting(), 1);
  lock.Release();
  lookUp.join();
  EXPECT_TRUE(found);
  EXPECT_EQ(first.Join(), Outcome::rightPage);
  EXPECT_EQ(second.Join(), Outcome::rightPage);
}

TEST_F(PostgresReadBatches, AConnectionLostMidBatchFailsExactlyTheReadsWaitingOnIt) {
  PostgresStorage store(conninfo(), 8);
  SeedRanked(store);
  const int batches = store.ReadBatches().Batches();
  TableLock lock(conninfo());
  std::vector<std::unique_ptr<PageReader>> sent;
  for (int b = 0; b < batches; ++b) sent.push_back(std::make_unique<PageReader>(store, 3 * b));
  ASSERT_TRUE(WaitFor([&] { return static_cast<int>(LockWaiters().size()) == batches; }));
  const std::set<std::string> first = LockWaiters();
  constexpr int kQueued = 5;
  std::vector<std::unique_ptr<PageReader>> queued;
  for (int q = 0; q < kQueued; ++q) queued.push_back(std::make_unique<PageReader>(store, 10 + q));
  ASSERT_TRUE(WaitFor([&] { return store.ReadBatches().Waiting() == kQueued; }));

  // One of the batches sent loses its connection: its reader fails, and the queued reads go out
  // together as the next batch, on another connection.
  SharedPostgres().Query("SELECT pg_terminate_backend(" + *first.begin() + ")", database_);
  ASSERT_TRUE(WaitFor([&] {
    return store.ReadBatches().Waiting() == 0 && static_cast<int>(LockWaiters().size()) == batches;
  }));
  std::string next;
  for (const std::string& pid : LockWaiters())
    if (!first.count(pid)) next = pid;
  ASSERT_FALSE(next.empty());
  // That batch loses its connection too: every read in it fails, and only those.
  SharedPostgres().Query("SELECT pg_terminate_backend(" + next + ")", database_);
  for (auto& r : queued) EXPECT_EQ(r->Join(), Outcome::unavailable);
  lock.Release();
  int unavailable = 0;
  for (auto& r : sent) {
    const Outcome o = r->Join();
    if (o == Outcome::unavailable)
      ++unavailable;
    else
      EXPECT_EQ(o, Outcome::rightPage);
  }
  EXPECT_EQ(unavailable, 1);
  // The next reads find the store again.
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(IsPageAt(store.TopScores(n, 5), n, 5));
}

TEST_F(PostgresReadBatches, ShutdownEndsTheWaitingReadsAndLeavesNoConnectionOpen) {
  auto store = std::make_unique<PostgresStorage>(conninfo(), 8);
  SeedRanked(*store);
  const int batches = store->ReadBatches().Batches();
  auto lock = std::make_unique<TableLock>(conninfo());
  std::vector<std::unique_ptr<PageReader>> readers;
  for (int b = 0; b < batches; ++b) readers.push_back(std::make_unique<PageReader>(*store, 0));
  ASSERT_TRUE(WaitFor([&] { return static_cast<int>(LockWaiters().size()) == batches; }));
  for (int q = 0; q < 3; ++q) readers.push_back(std::make_unique<PageReader>(*store, 0));
  ASSERT_TRUE(WaitFor([&] { return store->ReadBatches().Waiting() == 3; }));

  // The table stays locked: the reads sent are cancelled rather than waited for.
  store.reset();
  for (auto& r : readers) EXPECT_EQ(r->Join(), Outcome::unavailable);
  lock.reset();
  EXPECT_TRUE(WaitFor([&] { return Pids("application_name = 'featherfall-server'").empty(); }));
}

}  // namespace
}  // namespace backend_test
