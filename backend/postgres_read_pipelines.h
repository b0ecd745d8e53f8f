// Single-statement reads go out at once into the pipeline of a pooled connection (libpq's pipeline
// mode), never waiting for another read's answer before they are sent. A read takes a connection
// with no read out when there is one, so at low load every read has a connection to itself; reads
// share a connection's pipeline only when every connection carrying reads has some out already.
//
// Answers come back in the order the reads were sent. Whichever reader of a connection holds its
// reading turn waits for the socket, reads what has come, hands each answer to its reader and wakes
// it, and once its own answer is in hands the turn to the next reader still waiting. Each read is
// followed by its own sync point, so it runs as its own implicit transaction, sees every write that
// finished before it was asked for, and fails alone. A lost connection fails every read still out
// on it with StorageUnavailable, and is opened anew by the next read to come to it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "postgres_pool.h"

namespace backend {

class PgReadPipelines {
 public:
  // Reads go out on at most `connections` connections borrowed from the pool (each borrowed when
  // first needed and kept), with at most `deepest` reads out on any one of them, so that the
  // answers always fit in the socket's buffers.
  PgReadPipelines(PgPool& pool, int connections, int deepest, int syncEvery = 1);
  // Fails the reads waiting for room, cancels the reads out and waits for their readers, then gives
  // the connections back closed.
  ~PgReadPipelines();
  PgReadPipelines(const PgReadPipelines&) = delete;
  PgReadPipelines& operator=(const PgReadPipelines&) = delete;

  // Runs a statement that only reads; throws as PgConnection::Run does.
  PgResult Read(const PgStatement& statement, const std::vector<PgParam>& params);

  int Connections() const { return static_cast<int>(lines_.size()); }
  int Deepest() const { return deepest_; }
  // Reads sent and not yet answered, over all connections (for tests and operators).
  int Out() const { return out_.load(std::memory_order_relaxed); }
  // Reads waiting for room because every connection has its deepest pipeline out.
  int WaitingForRoom();

  // Reads sent so far, and how many reads were already out on their connection as each went out,
  // summed, for the load run to show how much the pipelines are shared.
  struct Sent {
    long reads = 0;
    long alongside = 0;
  };
  Sent SentSoFar() const {
    return {sentReads_.load(std::memory_order_relaxed),
            sentAlongside_.load(std::memory_order_relaxed)};
  }

 private:
  struct Pending;
  struct Item;
  struct Line;
  struct Told;
  // A line with room, its place reserved; waits when every line is full.
  Line& Choose();
  void Release(Line& line);
  // Sends the read on the line; false when it could not, with the reader's error set.
  bool Send(Line& line, Pending& self);
  // Reads answers as the line's reading turn until the reader's own is in, then hands the turn on.
  void TakeTurn(Line& line, Pending& self, std::unique_lock<std::mutex>& lock);
  // Reads the answers that have come (from the socket too, or only those read in already); false
  // when the connection cannot carry on.
  bool Drain(Line& line, Pending& self, bool fromSocket, Told& told);
  // The connection cannot carry on: every read out on it fails as the store being out of reach.
  // It is closed at once unless another reader holds the line's reading turn.
  void Lose(Line& line, const char* what, bool holdingTurn);

  PgPool& pool_;
  const int deepest_;
  const int syncEvery_;
  std::vector<std::unique_ptr<Line>> lines_;
  std::mutex roomMutex_;
  std::condition_variable room_;
  int waitingForRoom_ = 0;
  std::atomic<bool> closing_{false};
  std::atomic<int> out_{0};
  std::atomic<int> reading_{0};  // readers inside Read, for shutdown to wait for
  std::atomic<long> sentReads_{0}, sentAlongside_{0};
};

}  // namespace backend
