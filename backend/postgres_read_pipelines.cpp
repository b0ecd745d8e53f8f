// Reads sent at once into the pipelines of pooled connections, in libpq's pipeline mode.
#include "postgres_read_pipelines.h"

#include <linux/futex.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

namespace backend {
namespace {

// How often shutdown asks the database again to cancel the reads still out, as a cancel stops only
// the statement running at that moment.
constexpr auto kCancelAgain = std::chrono::milliseconds(50);

// The holder of a reading turn looks again this often while it waits on the socket, in case a
// sender found the connection lost meanwhile; answers wake it at once.
constexpr int kLookAgainMs = 1000;

// The most reads out on one connection: the answers of so many pages and players always fit in the
// socket's buffers.
constexpr int kMostDeep = 64;

// A reader sleeps on its own word until the holder of the reading turn changes it. The holder
// changes the word and then wakes the reader by its address alone, which the kernel takes only as a
// key: the reader may already have seen the change and left, taking its word with it.
void SleepWhile(std::atomic<int>& word, int value) {
  static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
  while (word.load(std::memory_order_acquire) == value)
    ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr,
              nullptr, 0);
}

void WakeWord(std::atomic<int>& word) {
  ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

StorageUnavailable Stopping() { return StorageUnavailable("database: the server is stopping"); }

}  // namespace

struct PgReadPipelines::Pending {
  const PgStatement* statement = nullptr;
  const std::vector<PgParam>* params = nullptr;
  std::optional<PgResult> result;
  std::exception_ptr error;
  // Under the line's lock: nothing sent for this read is left for its reader to wait for.
  bool done = false;
  // Skipped by the database for an earlier read's failure before the next sync point: sent again.
  bool again = false;
  enum State : int { waiting, told, turn };
  std::atomic<int> state{waiting};
};

// What was sent on a line, in order, each awaiting its answers.
struct PgReadPipelines::Item {
  enum Kind { prepare, read, sync } kind;
  Pending* reader;        // null for a sync point, and once the reader has been told
  bool answered = false;  // its result is in; the end of its answers is still to come
};

// The readers whose answers a turn has read, to wake.
struct PgReadPipelines::Told {
  std::array<Pending*, kMostDeep> readers;
  size_t count = 0;
};

struct PgReadPipelines::Line {
  std::mutex mutex;
  std::optional<PgPool::Lease> lease;
  std::deque<Item> out;
  int unanswered = 0;
  int unsynced = 0;  // reads sent since the last sync point
  bool turnTaken = false;  // a reader holds the reading turn or has been handed it
  bool lost = false;       // lost while the turn's holder waited on its socket, for it to close
  // Readers that chose this line and have not left it yet, read without the lock to choose.
  std::atomic<int> reserved{0};
  PgConnection& connection() { return **lease; }
};

PgReadPipelines::PgReadPipelines(PgPool& pool, int connections, int deepest, int syncEvery)
    : pool_(pool), deepest_(std::clamp(deepest, 1, kMostDeep)), syncEvery_(std::max(1, syncEvery)) {
  for (int i = 0; i < std::max(1, connections); ++i) lines_.push_back(std::make_unique<Line>());
}

PgReadPipelines::~PgReadPipelines() {
  closing_ = true;
  {
    std::lock_guard lock(roomMutex_);
    room_.notify_all();
  }
  // The reads out are cancelled rather than waited for; each reader then leaves with its error.
  std::unique_lock lock(roomMutex_);
  while (reading_.load() > 0) {
    for (auto& line : lines_) {
      std::lock_guard lineLock(line->mutex);
      if (line->unanswered > 0 && line->lease && !line->connection().Broken())
        line->connection().CancelRunning();
    }
    room_.wait_for(lock, kCancelAgain);
  }
  lock.unlock();
  // Every line gave its connection back as its last reader left; one that could not is closed.
  for (auto& line : lines_) {
    std::lock_guard lineLock(line->mutex);
    if (line->lease) line->connection().Discard();
    line->lease.reset();
  }
}

int PgReadPipelines::WaitingForRoom() {
  std::lock_guard lock(roomMutex_);
  return waitingForRoom_;
}

PgResult PgReadPipelines::Read(const PgStatement& statement, const std::vector<PgParam>& params) {
  ++reading_;
  struct Leaving {
    PgReadPipelines& reads;
    ~Leaving() {
      if (--reads.reading_ == 0 && reads.closing_) {
        std::lock_guard lock(reads.roomMutex_);
        reads.room_.notify_all();
      }
    }
  } leaving{*this};
  if (closing_) throw Stopping();

  Pending self;
  self.statement = &statement;
  self.params = &params;
  do {
    self.done = self.again = false;
    self.state.store(Pending::waiting, std::memory_order_relaxed);
    Line& line = Choose();
    {
      std::unique_lock lock(line.mutex);
      if (Send(line, self)) {
        if (!line.turnTaken) {
          line.turnTaken = true;
          TakeTurn(line, self, lock);
        } else {
          lock.unlock();
          SleepWhile(self.state, Pending::waiting);
          if (self.state.load(std::memory_order_acquire) == Pending::turn) {
            lock.lock();
            TakeTurn(line, self, lock);
          }
        }
      }
    }
    Release(line);
  } while (self.again);
  // A read cancelled by shutdown answers as the store being unavailable, like one never sent.
  if (self.error && closing_) throw Stopping();
  if (self.error) std::rethrow_exception(self.error);
  return std::move(*self.result);
}

PgReadPipelines::Line& PgReadPipelines::Choose() {
  for (;;) {
    if (closing_) throw Stopping();
    // The first line with the fewest reads out: the first idle one while there is one.
    int best = -1;
    int fewest = deepest_;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const int n = lines_[i]->reserved.load(std::memory_order_relaxed);
      if (n < fewest) {
        fewest = n;
        best = static_cast<int>(i);
        if (n == 0) break;
      }
    }
    if (best >= 0) {
      Line& line = *lines_[static_cast<size_t>(best)];
      if (line.reserved.compare_exchange_weak(fewest, fewest + 1)) return line;
      continue;
    }
    std::unique_lock lock(roomMutex_);
    ++waitingForRoom_;
    room_.wait(lock, [&] {
      if (closing_) return true;
      for (auto& l : lines_)
        if (l->reserved.load() < deepest_) return true;
      return false;
    });
    --waitingForRoom_;
  }
}

void PgReadPipelines::Release(Line& line) {
  if (line.reserved.fetch_sub(1) == deepest_) {
    std::lock_guard lock(roomMutex_);
    if (waitingForRoom_ > 0) room_.notify_one();
  }
}

bool PgReadPipelines::Send(Line& line, Pending& self) {
  const auto refuse = [&](std::exception_ptr e) {
    self.error = std::move(e);
    return false;
  };
  if (closing_) return refuse(std::make_exception_ptr(Stopping()));
  if (line.lost) return refuse(std::make_exception_ptr(StorageUnavailable("database: connection lost")));
  // A line holds its connection while it has reads out; one that broke is given back to the pool,
  // to be opened anew, once nobody waits on its socket.
  if (line.lease && line.connection().Broken())
    return refuse(std::make_exception_ptr(StorageUnavailable("database: connection lost")));
  if (!line.lease) {
    try {
      line.lease.emplace(pool_);
    } catch (...) {
      return refuse(std::current_exception());
    }
  }
  PgConnection& c = line.connection();
  PGconn* conn = c.raw();
  const PgStatement& statement = *self.statement;
  bool ok = PQpipelineStatus(conn) != PQ_PIPELINE_OFF || PQenterPipelineMode(conn) == 1;
  const bool prepare = !c.Prepared(statement);
  if (ok && prepare) {
    ok = PQsendPrepare(conn, statement.name, statement.sql, 0, nullptr) == 1;
    c.NotePrepared(statement, ok);
  }
  if (ok) {
    std::vector<const char*> values;
    values.reserve(self.params->size());
    for (const PgParam& p : *self.params) values.push_back(p ? p->c_str() : nullptr);
    ok = PQsendQueryPrepared(conn, statement.name, static_cast<int>(values.size()), values.data(),
                             nullptr, nullptr, 0) == 1;
  }
  // A sync point after each read makes it its own implicit transaction; reads that join others out
  // share the next one, and are sent by a flush request meanwhile.
  const bool syncNow = line.unanswered == 0 || line.unsynced + 1 >= syncEvery_;
  if (syncNow)
    ok = ok && PQpipelineSync(conn) == 1;
  else
    ok = ok && PQsendFlushRequest(conn) == 1 && PQflush(conn) == 0;
  if (!ok) {
    std::string why = PQerrorMessage(conn);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    self.error = std::make_exception_ptr(
        StorageUnavailable("database: sending a read" + (why.empty() ? "" : ": " + why)));
    Lose(line, "sending a read", false);
    return false;
  }
  sentReads_.fetch_add(1, std::memory_order_relaxed);
  sentAlongside_.fetch_add(line.unanswered, std::memory_order_relaxed);
  if (prepare) line.out.push_back({Item::prepare, &self});
  line.out.push_back({Item::read, &self});
  if (syncNow) {
    line.out.push_back({Item::sync, nullptr});
    line.unsynced = 0;
  } else {
    ++line.unsynced;
  }
  ++line.unanswered;
  ++out_;
  return true;
}

void PgReadPipelines::TakeTurn(Line& line, Pending& self, std::unique_lock<std::mutex>& lock) {
  // The readers told their answers are woken once the line's lock is let go, so that senders do
  // not wait on it meanwhile.
  Told told;
  const auto wakeTold = [&] {
    for (size_t i = 0; i < told.count; ++i) {
      told.readers[i]->state.store(Pending::told, std::memory_order_release);
      WakeWord(told.readers[i]->state);
    }
    told.count = 0;
  };
  Pending* next = nullptr;
  bool fromSocket = false;  // the first look is at what has come in already
  for (;;) {
    if (line.lost) {
      // A sender found the connection lost while this turn waited on its socket; it is closed
      // now that nobody waits on it.
      line.connection().Discard();
      line.lost = false;
    }
    if ((!self.done || !line.out.empty()) && !Drain(line, self, fromSocket, told))
      Lose(line, "reading answers", true);
    if (self.done) {
      // The turn goes to the first reader still waiting for its answer.
      for (Item& item : line.out)
        if (item.kind == Item::read && item.reader) {
          next = item.reader;
          next->state.store(Pending::turn, std::memory_order_release);
          break;
        }
      if (next) break;
      // The reads out end with a sync point before the connection can go back.
      if (line.unsynced > 0) {
        if (PQpipelineSync(line.connection().raw()) == 1) {
          line.out.push_back({Item::sync, nullptr});
          line.unsynced = 0;
        } else {
          Lose(line, "ending reads", true);
        }
      }
      // Nobody waits: once the sync points left are read (they come with the last answer), the
      // connection goes back to the pool, for writes and the next reads alike.
      if (line.out.empty()) {
        PGconn* conn = line.connection().raw();
        if (!line.connection().Broken() && PQexitPipelineMode(conn) != 1)
          line.connection().Discard();
        line.lease.reset();
        line.turnTaken = false;
        break;
      }
    }
    const int socket = PQsocket(line.connection().raw());
    lock.unlock();
    wakeTold();
    pollfd wait{socket, POLLIN, 0};
    ::poll(&wait, 1, kLookAgainMs);
    fromSocket = true;
    lock.lock();
  }
  lock.unlock();
  wakeTold();
  if (next) WakeWord(next->state);
}

bool PgReadPipelines::Drain(Line& line, Pending& self, bool fromSocket, Told& told) {
  PgConnection& c = line.connection();
  PGconn* conn = c.raw();
  if (fromSocket && PQconsumeInput(conn) != 1) return false;
  while (!line.out.empty() && !PQisBusy(conn)) {
    Item& item = line.out.front();
    PGresult* r = PQgetResult(conn);
    if (item.kind == Item::sync) {
      const bool synced = r && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
      PQclear(r);
      if (!synced) return false;
      line.out.pop_front();
      continue;
    }
    if (item.answered) {
      // Each statement's answers end with an empty result.
      if (r) {
        PQclear(r);
        return false;
      }
      line.out.pop_front();
      continue;
    }
    if (!r) return false;
    item.answered = true;
    Pending& p = *item.reader;
    const auto status = PQresultStatus(r);
    if (item.kind == Item::prepare) {
      if (status != PGRES_COMMAND_OK) {
        p.error = c.Error(r, std::string("preparing ") + p.statement->name);
        c.NotePrepared(*p.statement, false);
        if (c.Broken()) return false;
      } else {
        PQclear(r);
      }
      continue;  // its read follows, skipped by the database if the preparation failed
    }
    if (p.error) {
      PQclear(r);
    } else if (status == PGRES_PIPELINE_ABORTED) {
      PQclear(r);
      p.again = true;
    } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
      p.result.emplace(r);
    } else {
      p.error = c.Error(r, p.statement->name);
    }
    // The reader goes on with its answer while the rest is read.
    item.reader = nullptr;
    p.done = true;
    --line.unanswered;
    --out_;
    if (&p != &self) told.readers[told.count++] = &p;
    if (c.Broken()) return false;
  }
  return true;
}

void PgReadPipelines::Lose(Line& line, const char* what, bool holdingTurn) {
  std::string why = line.lease ? PQerrorMessage(line.connection().raw()) : "";
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  const auto e = std::make_exception_ptr(
      StorageUnavailable(std::string("database: ") + what + (why.empty() ? "" : ": " + why)));
  for (Item& item : line.out) {
    Pending* p = item.kind == Item::read ? item.reader : nullptr;
    if (!p) continue;
    if (!p->error) p->error = e;
    p->result.reset();
    p->done = true;
    --line.unanswered;
    --out_;
    // A reader handed the turn finds itself told when it takes the line's lock.
    int expected = Pending::waiting;
    if (p->state.compare_exchange_strong(expected, Pending::told, std::memory_order_acq_rel))
      WakeWord(p->state);
  }
  line.out.clear();
  line.unsynced = 0;
  // The connection is closed now unless another turn's holder waits on its socket; then it closes
  // it. It goes back to the pool as the turn ends, to be opened anew by its next borrower.
  if (line.turnTaken && !holdingTurn) {
    line.lost = true;
  } else if (line.lease) {
    line.connection().Discard();
    if (!line.turnTaken) line.lease.reset();
  }
}

}  // namespace backend
