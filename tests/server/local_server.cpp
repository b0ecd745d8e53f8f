// The tests' local servers.
#include "local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/offline_server.h"

namespace server_tests {

namespace {

int ListenOnLoopback(int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

LocalServer::LocalServer() {
    server_.set_tcp_nodelay(true);
    // One request per connection, so that stopping never waits for an idle client.
    server_.set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); };
    server_.Post(".*", handler);
    server_.Get(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot bind 127.0.0.1");
    // The port is bound before the thread starts, and the constructor waits until the server
    // reports that it runs, so a test can send, or call Stop, as soon as it has the object.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() { Stop(); }

void LocalServer::Stop() {
    // Joining leaves the thread not joinable, so an explicit Stop followed by the one in the
    // destructor does nothing the second time.
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string LocalServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalServer::Answer(const std::string& path, server_tests::Answer answer) {
    Answer(path, [answer](const ReceivedRequest&) { return answer; });
}

void LocalServer::Answer(const std::string& path, std::function<server_tests::Answer(const ReceivedRequest&)> make) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(make);
}

std::vector<ReceivedRequest> LocalServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

int LocalServer::CountOf(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const ReceivedRequest& r : received_) count += r.path == path;
    return count;
}

void LocalServer::Handle(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest got;
    got.method = request.method;
    got.path = request.path;
    got.body = request.body;
    // httplib keeps the form in a multimap; the order the client wrote comes from the body.
    size_t start = 0;
    // Splits the body at each '&'. With "a=1&b" the first pass takes "a=1" and start becomes 4;
    // the second finds no '&', takes "b" up to size 5 and gives it an empty value; start is then 6
    // and the loop ends. A trailing '&' adds one empty field, and an empty body adds none.
    while (!request.body.empty() && start <= request.body.size()) {
        const size_t end = std::min(request.body.find('&', start), request.body.size());
        const std::string pair = request.body.substr(start, end - start);
        const size_t equals = pair.find('=');
        got.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                                equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true));
        start = end + 1;
    }
    std::function<server_tests::Answer(const ReceivedRequest&)> make;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer is made or delayed, so CountOf already rises while the client
        // is still waiting. Tests use this to act in the middle of an exchange.
        received_.push_back(got);
        if (auto it = answers_.find(request.path); it != answers_.end()) make = it->second;
    }
    // `make` was copied under the lock but runs outside it, as does the delay, so a slow answer
    // does not hold up other requests or the test's own calls.
    server_tests::Answer answer = make ? make(got) : server_tests::Answer{404, R"({"message":"no such page"})"};
    if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
    response.status = answer.status;
    if (!answer.body.empty()) response.set_content(answer.body, "application/json");
}

RawServer::RawServer(bool reset) {
    socket_ = ListenOnLoopback(16);
    port_ = PortOf(socket_);
    if (!reset) return;
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd waiting{socket_, POLLIN, 0};
            // The short wait lets the loop look at stop_ again about every 20 ms, even if no
            // client ever connects.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0) continue;
            char buffer[4096];
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 1000) > 0) (void)::recv(client, buffer, sizeof buffer, 0);
            // Closing with a zero linger time sends a reset instead of an orderly end.
            linger hard{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(client);
        }
    });
}

RawServer::~RawServer() {
    // The thread still uses socket_ until it sees the flag, so it is joined before the socket is
    // closed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
}

int ClosedPort() { return testing_support::RefusingPort(); }

}  // namespace server_tests
