// Servers on a free port of 127.0.0.1 for the exchange tests, each started by its test and
// stopped with it:
// - LocalServer: a real HTTP server whose answer per path the test sets, recording every
//   request it got (path and form fields, in order);
// - SilentServer: accepts connections and never answers;
// - ResettingServer: reads the request and resets the connection.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace server_tests {

struct Answer {
    int status = 200;
    std::string body;
    int delayMs = 0;  // waits this long before answering
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;  // the form, decoded, in order
};

class LocalServer {
public:
    LocalServer();
    ~LocalServer();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string origin() const;

    // Every request to `path` gets this answer (paths without one get 404).
    void Answer(const std::string& path, server_tests::Answer answer);
    // The answer is made by `make` from the request.
    void Answer(const std::string& path, std::function<server_tests::Answer(const ReceivedRequest&)> make);

    std::vector<ReceivedRequest> received() const;
    int CountOf(const std::string& path) const;

    void Stop();

private:
    void Handle(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::function<server_tests::Answer(const ReceivedRequest&)>> answers_;
    std::vector<ReceivedRequest> received_;
};

// A listening socket on 127.0.0.1; `reset` makes it read one request per connection and reset
// the connection instead of answering, otherwise it never even accepts (the kernel completes
// the handshake, so the client waits for an answer that never comes).
class RawServer {
public:
    explicit RawServer(bool reset);
    ~RawServer();
    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port of 127.0.0.1 on which nothing listens.
int ClosedPort();

}  // namespace server_tests
