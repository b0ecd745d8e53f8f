// A small HTTP/1.1 load generator for the game server's load runs: a fixed number of keep-alive
// connections to 127.0.0.1, each on its own thread, sending requests until a request count or a
// time limit is reached, and timing every exchange.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace server_bench {

struct LoadResult {
  long requests = 0;   // answered exchanges
  long failures = 0;   // answers other than 200, or broken connections
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  std::vector<float> latenciesMs;  // every answered exchange
  // Processor time spent while the run went: by the load generator's own connection threads, by
  // this whole process (the generator and a server it runs), and by the other processes the run
  // was given to watch (the database's). Seconds; per request they say where each one's time went,
  // which holds on a machine busy with other work, where requests per second do not.
  double clientCpuSeconds = 0;
  double processCpuSeconds = 0;
  double otherCpuSeconds = 0;
  double CpuMicrosPerRequest(double seconds) const { return requests ? 1e6 * seconds / requests : 0; }
  double RequestsPerSecond() const { return seconds > 0 ? requests / seconds : 0; }
  // Adds another run of the same exchange: counts and times add up, percentiles are redone.
  void Add(const LoadResult& more);
};

// request(connection, n) gives the whole HTTP request text of a connection's n-th exchange.
using RequestMaker = std::function<std::string(int connection, long n)>;

// The processor seconds used so far by processes outside this one that a run watches.
using CpuClock = std::function<double()>;

LoadResult RunLoad(int port, int connections, long totalRequests,
                   std::chrono::seconds timeLimit, const RequestMaker& request,
                   const CpuClock& otherCpu = {});

// One exchange of a side-by-side comparison: what it sends, and its bounds in each round.
struct LoadStep {
  RequestMaker request;
  long requestsPerRound;
  std::chrono::seconds timePerRound;
};

// Runs the steps in turn, round after round, so that a change in the machine's other load falls
// on all of them alike and their figures stay comparable. Gives each step's rounds added up.
std::vector<LoadResult> RunInRounds(int port, int connections, int rounds,
                                    const std::vector<LoadStep>& steps,
                                    const CpuClock& otherCpu = {});

// A POST of a URL-encoded form, keeping the connection alive.
std::string FormRequest(const std::string& path, const std::string& body);
std::string GetRequest(const std::string& path);

}  // namespace server_bench
