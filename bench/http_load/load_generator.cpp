// The load generator: blocking sockets, one thread per connection.
#include "load_generator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace server_bench {
namespace {

// Gives a connected loopback socket that the caller must close, or -1 with nothing left open.
int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  // A server silent for 10 seconds makes recv fail, so a connection thread cannot hang for good
  // and block the join in RunLoad.
  timeval wait{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One send may take only part of the text, so it repeats from the first unsent byte.
bool SendAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the whole process.
    ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one answer; gives its status (0 on a broken connection) and whether the server will
// close the connection after it.
int ReadAnswer(int fd, std::string& buffer, bool* closing) {
  size_t headerEnd = std::string::npos;
  char chunk[16384];
  // The whole buffer is searched after each read, because the blank line ending the headers can be
  // split between two reads.
  while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return 0;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  const std::string head = buffer.substr(0, headerEnd);
  int status = 0;
  // In "HTTP/1.1 200 OK" the status code starts at offset 9, after the version and a space.
  if (head.size() > 12) status = std::atoi(head.c_str() + 9);
  size_t length = 0;
  auto at = head.find("Content-Length: ");
  if (at != std::string::npos) length = std::strtoul(head.c_str() + at + 16, nullptr, 10);
  *closing = head.find("Connection: close") != std::string::npos;
  // The 4 is the blank line's "\r\n\r\n": headers ending at 80 with a body of 20 bytes make an
  // answer of 104 bytes.
  const size_t total = headerEnd + 4 + length;
  while (buffer.size() < total) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return 0;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  // Only this answer is removed; bytes read beyond it stay for the next call on the same
  // connection.
  buffer.erase(0, total);
  return status;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Reads the clock of the calling thread, so each connection thread has to call it itself.
double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

// The body must already be URL-encoded. No Connection header is sent, since HTTP/1.1 keeps
// connections open by default.
std::string FormRequest(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string GetRequest(const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The connection threads draw exchanges from one shared counter until it or the time runs out, so
// a fast connection does more of them. Only 200 answers are timed.
LoadResult RunLoad(int port, int connections, long totalRequests, std::chrono::seconds timeLimit,
                   const RequestMaker& request, const CpuClock& otherCpu) {
  std::atomic<long> next{0};
  std::atomic<long> failures{0};
  std::atomic<long> clientCpuNanos{0};
  const double processCpuBefore = ProcessCpuSeconds();
  const double otherCpuBefore = otherCpu ? otherCpu() : 0;
  // Sized before the threads start, and each thread writes only its own entry, so no lock is
  // needed.
  std::vector<std::vector<float>> latencies(static_cast<size_t>(connections));
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + timeLimit;
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      auto& mine = latencies[static_cast<size_t>(c)];
      mine.reserve(static_cast<size_t>(totalRequests / connections + 16));
      int fd = Connect(port);
      std::string buffer;
      long n = 0;
      // Every pass takes one from the total, failed ones included. The deadline is checked only
      // between exchanges, so one already under way may end after it.
      while (next.fetch_add(1) < totalRequests && std::chrono::steady_clock::now() < deadline) {
        if (fd < 0 && (fd = Connect(port)) < 0) {
          ++failures;
          continue;
        }
        // The text is built before the clock starts, so its cost stays out of the latency. A
        // failed connect does not advance n.
        const std::string text = request(c, n++);
        const auto sent = std::chrono::steady_clock::now();
        bool closing = false;
        int status = SendAll(fd, text) ? ReadAnswer(fd, buffer, &closing) : 0;
        const auto answered = std::chrono::steady_clock::now();
        // After a broken exchange the buffer may hold part of an answer; clearing it keeps those
        // bytes from being read as the start of the next connection's first answer.
        if (status == 0 || closing) {
          ::close(fd);
          fd = -1;
          buffer.clear();
        }
        if (status != 200) {
          ++failures;
          continue;
        }
        mine.push_back(std::chrono::duration<float, std::milli>(answered - sent).count());
      }
      if (fd >= 0) ::close(fd);
      clientCpuNanos += static_cast<long>(ThreadCpuSeconds() * 1e9);
    });
  }
  // The threads use this function's locals by reference, so all must have ended before the totals
  // are read.
  for (auto& t : threads) t.join();
  LoadResult result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.clientCpuSeconds = static_cast<double>(clientCpuNanos.load()) * 1e-9;
  result.processCpuSeconds = ProcessCpuSeconds() - processCpuBefore;
  result.otherCpuSeconds = otherCpu ? otherCpu() - otherCpuBefore : 0;
  std::vector<float> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  result.failures = failures.load();
  // Add counts the requests from the latencies and works out the percentiles; the zeros leave the
  // figures set above unchanged.
  result.Add({0, 0, 0, 0, 0, std::move(all)});
  return result;
}

std::vector<LoadResult> RunInRounds(int port, int connections, int rounds,
                                    const std::vector<LoadStep>& steps,
                                    const CpuClock& otherCpu) {
  std::vector<LoadResult> results(steps.size());
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < steps.size(); ++i)
      results[i].Add(RunLoad(port, connections, steps[i].requestsPerRound, steps[i].timePerRound,
                             steps[i].request, otherCpu));
  return results;
}

// The request count comes from the number of latencies in the other result, not from its requests
// field. Percentiles cannot be summed, so they are taken again from all latencies together.
void LoadResult::Add(const LoadResult& more) {
  requests += static_cast<long>(more.latenciesMs.size());
  failures += more.failures;
  seconds += more.seconds;
  clientCpuSeconds += more.clientCpuSeconds;
  processCpuSeconds += more.processCpuSeconds;
  otherCpuSeconds += more.otherCpuSeconds;
  latenciesMs.insert(latenciesMs.end(), more.latenciesMs.begin(), more.latenciesMs.end());
  // With no latencies, size() - 1 below would wrap around and the index would point outside the
  // vector.
  if (latenciesMs.empty()) return;
  // With 10 latencies, 0.50 picks index 5 and 0.99 picks index 9. nth_element puts the right value
  // at k without a full sort, but reorders the latencies.
  auto percentile = [&](double q) {
    size_t k = std::min(latenciesMs.size() - 1,
                        static_cast<size_t>(q * static_cast<double>(latenciesMs.size())));
    std::nth_element(latenciesMs.begin(), latenciesMs.begin() + static_cast<long>(k),
                     latenciesMs.end());
    return static_cast<double>(latenciesMs[k]);
  };
  p50Ms = percentile(0.50);
  p99Ms = percentile(0.99);
}

}  // namespace server_bench
