// Single-statement reads that arrive together share one round trip to PostgreSQL. A read goes out
// at once, alone, when fewer than the allowed number of batches are out; otherwise it waits. The
// reader that has read the answers of a batch sends every read that queued meanwhile, together,
// on the same connection, and then wakes the first of them to read their answers, so the database
// works on them while that reader wakes. No read waits for a timer, and none is ever answered with
// rows read before it was asked for: each is sent after its exchange asked for it, so it sees
// every write that finished before that.
//
// A batch is one pipeline with one sync point: one wake-up, one transaction start and end and one
// send on the database's side for all of it. A read that fails makes PostgreSQL skip the rest of
// its pipeline; those reads are sent again, as reads have nothing to undo. A lost connection fails
// every read of the batch still unanswered, with StorageUnavailable, and is opened anew when next
// borrowed.
//
// Reads of neighbouring ranges of one ordered listing (the leaderboard's pages) that go out
// together are sent as one read of the range covering them, each reader given its own rows of it:
// the database's work is mostly per statement, not per row.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "postgres_pool.h"

namespace backend {

class PgReadBatches {
 public:
  // At most `batches` batches out at once, each on a connection borrowed from the pool while
  // reads keep coming for it.
  PgReadBatches(PgPool& pool, int batches);
  // Fails the reads still waiting for a batch and cancels the batches out, then waits for them.
  ~PgReadBatches();
  PgReadBatches(const PgReadBatches&) = delete;
  PgReadBatches& operator=(const PgReadBatches&) = delete;

  // Runs a statement that only reads, alone or in a batch with others; throws as
  // PgConnection::Run does.
  PgResult Read(const PgStatement& statement, const std::vector<PgParam>& params);

  // Reads waiting for a batch now (for tests and operators).
  int Waiting();
  int Batches() const { return batches_; }
  // Reads and round trips sent so far, for the load run to show how much the batches share.
  struct Sent {
    long reads = 0;
    long roundTrips = 0;
    long statements = 0;  // fewer than the reads where reads of ranges shared one
  };
  Sent SentSoFar() const {
    return {sentReads_.load(std::memory_order_relaxed),
            sentRoundTrips_.load(std::memory_order_relaxed),
            sentStatements_.load(std::memory_order_relaxed)};
  }

 private:
  struct Pending;
  struct Line;
  struct Query;
  // The statements that carry a round's reads, in the order they are sent and answered.
  static std::vector<Query> Plan(const std::vector<Pending**>& round);
  // Sends the batch when it is not out yet, reads its answers, and sends again the reads skipped
  // for another's failure.
  void Lead(std::vector<Pending*> batch, Pending& self, std::unique_ptr<Line> line);
  void Carry(Line& line, std::vector<Pending*>& batch, Pending& self);
  void Send(Line& line, const std::vector<Pending**>& round);
  void Receive(Line& line, std::vector<Pending**>& round, std::vector<Pending**>& skipped,
               Pending& self);
  // The connection cannot carry on: the round's reads still unanswered fail as the store being
  // out of reach.
  void Lose(Line& line, const std::vector<Pending**>& round, const char* what);

  PgPool& pool_;
  const int batches_;
  std::mutex mutex_;
  std::condition_variable allDone_;
  std::deque<Pending*> waiting_;
  std::set<PgConnection*> out_;  // the connections of the batches out, to cancel at shutdown
  int batchesOut_ = 0;
  bool closing_ = false;
  std::atomic<long> sentReads_{0}, sentRoundTrips_{0}, sentStatements_{0};
};

}  // namespace backend
