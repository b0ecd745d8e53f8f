// Batches of reads sharing a round trip to PostgreSQL, in libpq's pipeline mode.
#include "postgres_read_batches.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <functional>
#include <optional>
#include <string>

namespace backend {
namespace {

// A batch is sent whole before its answers are read, so its queries must fit in the socket's
// buffers while PostgreSQL writes the answers back; a few kilobytes of queries always do.
constexpr size_t kMostPerBatch = 32;

// How often shutdown asks the database again to cancel the batches still out, in case a cancel
// arrived before its batch did.
constexpr auto kCancelAgain = std::chrono::milliseconds(50);

// A reader sleeps on its own word until a batch's sender changes it. The sender changes the word
// and then wakes the reader by its address alone, which the kernel takes only as a key: the reader
// may already have seen the change and left, taking its word with it. The readers leave without
// the batches' lock, so a batch's answers do not wake a crowd onto it.
void SleepWhile(std::atomic<int>& word, int value) {
  static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
  while (word.load(std::memory_order_acquire) == value)
    ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr,
              nullptr, 0);
}

void Wake(std::atomic<int>& word, int value) {
  int* const address = reinterpret_cast<int*>(&word);
  word.store(value, std::memory_order_release);
  ::syscall(SYS_futex, address, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Rows of the ordered listing lying between two ranges that are read with them when the two share
// one read: fewer than a separate statement costs the database.
constexpr long kMostRowsBetween = 64;
// Past this a range is read alone, so that one covering read never grows large.
constexpr long kMostRowsInRange = 10000;

struct Range {
  long offset = 0;
  long limit = 0;
  long End() const { return offset + limit; }
};

bool ParseCount(const PgParam& text, long* value) {
  if (!text || text->empty()) return false;
  const char* end = text->data() + text->size();
  const auto [at, error] = std::from_chars(text->data(), end, *value);
  return error == std::errc() && at == end && *value >= 0 && *value <= kMostRowsInRange;
}

// The range a read asks for, when it may share a read of a range covering it with others: its
// limit and offset are plain counts. Anything else the database is left to judge alone.
std::optional<Range> RangeOf(const PgStatement& statement, const std::vector<PgParam>& params) {
  Range range;
  if (!statement.rangeOfOneOrder || params.size() != 2 || !ParseCount(params[0], &range.limit) ||
      !ParseCount(params[1], &range.offset))
    return std::nullopt;
  return range;
}

std::exception_ptr Stopping() {
  return std::make_exception_ptr(StorageUnavailable("database: the server is stopping"));
}

}  // namespace

// A connection carrying batches, handed from each batch's reader to the next one's while reads
// keep coming.
// One statement sent for a round: the places in the round of the reads it answers. A shared one
// reads the range covering its reads' ranges.
struct PgReadBatches::Query {
  std::vector<size_t> reads;
  std::vector<Range> ranges;  // each read's own, when shared
  Range covering;
  bool Shared() const { return reads.size() > 1; }
};

struct PgReadBatches::Line {
  std::optional<PgPool::Lease> lease;
  bool sent = false;     // the next batch is out already, for its reader to read the answers
  std::vector<Query> sentQueries;  // how it went out, in the order of its answers
  bool trusted = true;   // false once the connection lost track of where it is
  PgConnection& connection() { return **lease; }
};

struct PgReadBatches::Pending {
  const PgStatement* statement = nullptr;
  const std::vector<PgParam>* params = nullptr;
  std::optional<PgResult> result;
  std::exception_ptr error;
  enum State : int { waiting, answered, leading };
  std::atomic<int> state{waiting};
  // Given with leading: the batch to read the answers of, and the connection it is on, if any.
  std::vector<Pending*> batch;
  std::unique_ptr<Line> line;
  bool Settled() const { return result.has_value() || error != nullptr; }
};

std::vector<PgReadBatches::Query> PgReadBatches::Plan(const std::vector<Pending**>& round) {
  std::vector<Query> queries;
  struct Ranged {
    size_t at;
    const PgStatement* statement;
    Range range;
  };
  std::vector<Ranged> ranged;
  for (size_t at = 0; at < round.size(); ++at) {
    const Pending& p = **round[at];
    if (auto range = RangeOf(*p.statement, *p.params))
      ranged.push_back({at, p.statement, *range});
    else
      queries.push_back({{at}, {}, {}});
  }
  // By statement, then by where each range starts, so that neighbours meet.
  std::stable_sort(ranged.begin(), ranged.end(), [](const Ranged& a, const Ranged& b) {
    if (a.statement != b.statement) return std::less<const PgStatement*>()(a.statement, b.statement);
    return a.range.offset < b.range.offset;
  });
  const size_t alone = queries.size();
  const PgStatement* lastStatement = nullptr;
  for (const Ranged& r : ranged) {
    Query* last = queries.size() > alone ? &queries.back() : nullptr;
    if (last && lastStatement == r.statement && r.range.offset <= last->covering.End() + kMostRowsBetween &&
        std::max(last->covering.End(), r.range.End()) - last->covering.offset <= kMostRowsInRange) {
      last->reads.push_back(r.at);
      last->ranges.push_back(r.range);
      last->covering.limit = std::max(last->covering.End(), r.range.End()) - last->covering.offset;
    } else {
      queries.push_back({{r.at}, {r.range}, r.range});
    }
    lastStatement = r.statement;
  }
  return queries;
}

PgReadBatches::PgReadBatches(PgPool& pool, int batches)
    : pool_(pool), batches_(std::max(1, batches)) {}

PgReadBatches::~PgReadBatches() {
  std::unique_lock lock(mutex_);
  closing_ = true;
  for (Pending* p : waiting_) {
    p->error = Stopping();
    Wake(p->state, Pending::answered);
  }
  waiting_.clear();
  while (batchesOut_ > 0) {
    for (PgConnection* c : out_) c->CancelRunning();
    allDone_.wait_for(lock, kCancelAgain);
  }
}

int PgReadBatches::Waiting() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size());
}

PgResult PgReadBatches::Read(const PgStatement& statement, const std::vector<PgParam>& params) {
  Pending self;
  self.statement = &statement;
  self.params = &params;
  bool sendNow = false;
  {
    std::lock_guard lock(mutex_);
    if (closing_) std::rethrow_exception(Stopping());
    // A read of a range starts a batch only while at most half the batches are out: joining
    // the next batch costs the database little, as neighbouring ranges share a statement.
    // Other reads cost it a statement each, run one after another in their batch, and may
    // start one while any is left.
    const int opening = statement.rangeOfOneOrder ? std::max(1, batches_ / 2) : batches_;
    if (batchesOut_ < opening) {
      ++batchesOut_;
      sendNow = true;
    } else {
      waiting_.push_back(&self);
    }
  }
  if (sendNow) {
    Lead({&self}, self, nullptr);
  } else {
    SleepWhile(self.state, Pending::waiting);
    if (self.state.load(std::memory_order_acquire) == Pending::leading)
      Lead(std::move(self.batch), self, std::move(self.line));
  }
  if (self.error) std::rethrow_exception(self.error);
  return std::move(*self.result);
}

void PgReadBatches::Lead(std::vector<Pending*> batch, Pending& self, std::unique_ptr<Line> line) {
  // A reader told its answer may leave at once, taking its entry with it: its place in the batch
  // is cleared then, and every pass over the batch skips the cleared places.
  const auto failRest = [&](const std::vector<Pending*>& reads, std::exception_ptr e) {
    for (Pending* p : reads)
      if (p && !p->Settled()) p->error = e;
  };
  if (!line) {
    line = std::make_unique<Line>();
    try {
      line->lease.emplace(pool_);
      std::lock_guard lock(mutex_);
      if (closing_) throw StorageUnavailable("database: the server is stopping");
      out_.insert(&line->connection());
    } catch (...) {
      failRest(batch, std::current_exception());
      line.reset();
    }
  }
  if (line) Carry(*line, batch, self);

  // The reads that queued meanwhile go out next on the same connection, sent before their first
  // reader is woken to read the answers, so the database works while that reader wakes.
  std::vector<Pending*> next;
  const auto takeWaiting = [&] {
    const auto end =
        waiting_.begin() + static_cast<long>(std::min(waiting_.size(), kMostPerBatch));
    next.assign(waiting_.begin(), end);
    waiting_.erase(waiting_.begin(), end);
  };
  bool stopping;
  {
    std::lock_guard lock(mutex_);
    stopping = closing_;
    if (!waiting_.empty())
      takeWaiting();
    else if (line)
      out_.erase(&line->connection());
  }
  if (next.empty()) {
    // The connection goes back to the pool before this batch counts as ended, since shutdown
    // closes the pool once no batch is out.
    if (line) {
      if (!line->trusted) line->connection().Discard();
      line.reset();
    }
    std::lock_guard lock(mutex_);
    if (!waiting_.empty())
      takeWaiting();  // came meanwhile: their first reader borrows a connection anew
    else if (--batchesOut_ == 0)
      allDone_.notify_all();
  }
  if (!next.empty() && line && !line->trusted) {
    {
      std::lock_guard lock(mutex_);
      out_.erase(&line->connection());
    }
    line->connection().Discard();
    line.reset();  // the next reader borrows a connection anew
  }
  if (!next.empty() && line) {
    std::vector<Pending**> slots;
    for (Pending*& p : next) slots.push_back(&p);
    Send(*line, slots);
  }
  // A read cancelled by shutdown answers as the store being unavailable, like one not yet sent.
  if (stopping)
    for (Pending* p : batch)
      if (p && p->error) p->error = Stopping();
  if (!next.empty()) {
    Pending* first = next.front();
    first->line = std::move(line);
    first->batch = std::move(next);
    Wake(first->state, Pending::leading);
  }
  for (Pending* p : batch)
    if (p && p != &self) Wake(p->state, Pending::answered);
}

void PgReadBatches::Carry(Line& line, std::vector<Pending*>& batch, Pending& self) {
  std::vector<Pending**> round, skipped;
  for (Pending*& p : batch)
    if (!p->Settled()) round.push_back(&p);
  while (line.trusted && !round.empty()) {
    if (!line.sent) Send(line, round);
    if (!line.sent) break;  // nothing went out: the reads have their errors
    line.sent = false;
    skipped.clear();
    Receive(line, round, skipped, self);
    round.swap(skipped);
  }
}

void PgReadBatches::Send(Line& line, const std::vector<Pending**>& round) {
  PgConnection& c = line.connection();
  try {
    for (Pending** slot : round) c.Prepare(*(*slot)->statement);
  } catch (...) {
    const auto e = std::current_exception();
    for (Pending** slot : round)
      if (!(*slot)->Settled()) (*slot)->error = e;
    line.trusted = !c.Broken();
    return;
  }
  PGconn* conn = c.raw();
  line.sentQueries = Plan(round);
  const std::vector<Query>& queries = line.sentQueries;
  std::vector<const char*> values;
  std::string limit, offset;
  bool ok = PQenterPipelineMode(conn) == 1;
  for (size_t i = 0; ok && i < queries.size(); ++i) {
    const Query& q = queries[i];
    const Pending& p = **round[q.reads.front()];
    values.clear();
    if (q.Shared()) {
      limit = std::to_string(q.covering.limit);
      offset = std::to_string(q.covering.offset);
      values = {limit.c_str(), offset.c_str()};
    } else {
      for (const PgParam& param : *p.params) values.push_back(param ? param->c_str() : nullptr);
    }
    ok = PQsendQueryPrepared(conn, p.statement->name, static_cast<int>(values.size()),
                             values.data(), nullptr, nullptr, 0) == 1;
  }
  ok = ok && PQpipelineSync(conn) == 1;
  if (!ok) {
    Lose(line, round, "sending a batch");
    return;
  }
  line.sent = true;
  sentReads_.fetch_add(static_cast<long>(round.size()), std::memory_order_relaxed);
  sentRoundTrips_.fetch_add(1, std::memory_order_relaxed);
  sentStatements_.fetch_add(static_cast<long>(queries.size()), std::memory_order_relaxed);
}

void PgReadBatches::Lose(Line& line, const std::vector<Pending**>& round, const char* what) {
  std::string why = PQerrorMessage(line.connection().raw());
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  const auto e = std::make_exception_ptr(
      StorageUnavailable(std::string("database: ") + what + (why.empty() ? "" : ": " + why)));
  for (Pending** slot : round)
    if (*slot && !(*slot)->Settled()) (*slot)->error = e;
  line.trusted = false;
}

void PgReadBatches::Receive(Line& line, std::vector<Pending**>& round,
                            std::vector<Pending**>& skipped, Pending& self) {
  PgConnection& c = line.connection();
  PGconn* conn = c.raw();
  // The connection cannot carry on: every read of the round still unanswered fails as the
  // store being out of reach, the ones skipped for another's failure too.
  const auto lose = [&](const char* what) {
    Lose(line, round, what);
    skipped.clear();
  };
  // The round is the one sent, its reads in the same places (a batch handed to its next reader
  // is read with the same unsettled reads, in the same order, as went out).
  const std::vector<Query> queries = std::move(line.sentQueries);
  line.sentQueries.clear();
  for (const Query& q : queries) {
    PGresult* r = PQgetResult(conn);
    if (!r) return lose("reading a batch");
    switch (PQresultStatus(r)) {
      case PGRES_TUPLES_OK:
      case PGRES_COMMAND_OK: {
        std::shared_ptr<PGresult> shared;
        if (q.Shared()) shared.reset(r, &PQclear);
        for (size_t i = 0; i < q.reads.size(); ++i) {
          Pending** slot = round[q.reads[i]];
          Pending* p = *slot;
          if (q.Shared())
            p->result.emplace(shared, static_cast<int>(q.ranges[i].offset - q.covering.offset),
                              static_cast<int>(q.ranges[i].limit));
          else
            p->result.emplace(r);
          // The reader goes on with its answer while the rest of the batch is read.
          if (p != &self) {
            *slot = nullptr;
            Wake(p->state, Pending::answered);
          }
        }
        break;
      }
      case PGRES_PIPELINE_ABORTED:
        // Skipped because an earlier read of the pipeline failed: it goes out again.
        PQclear(r);
        for (const size_t at : q.reads) skipped.push_back(round[at]);
        break;
      default: {
        const auto e = c.Error(r, (*round[q.reads.front()])->statement->name);
        for (const size_t at : q.reads) (*round[at])->error = e;
        if (c.Broken()) return lose("reading a batch");
      }
    }
    // Each statement's answer ends with an empty result.
    if (PGresult* extra = PQgetResult(conn)) {
      PQclear(extra);
      return lose("an unexpected answer in a batch");
    }
  }
  PGresult* sync = PQgetResult(conn);
  const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  if (!synced || PQexitPipelineMode(conn) != 1) lose("ending a batch");
}

}  // namespace backend
