// A bound socket that never listens: a connection to its port is refused at once (the kernel
// answers with a reset), and without SO_REUSEADDR no other socket can bind the port while it lives.
#include "support/offline_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "scenes/game_content.h"

namespace testing_support {

int RefusingPort() {
    static const int port = [] {
        // Close-on-exec: the game processes a test starts connect to the port, they need not hold it.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::runtime_error("no socket for the refusing port");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot bind a port of 127.0.0.1");
        }
        return static_cast<int>(ntohs(address.sin_port));  // the socket stays open until the process ends
    }();
    return port;
}

std::string OfflineServerUrl() { return "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/api"; }

GameContent OfflineContent() {
    ContentLoad load = LoadGameContent(FF_CONTENT_DIR);
    if (!load.content) throw std::runtime_error(load.error);
    UseServerAddress(*load.content, OfflineServerUrl());
    return std::move(*load.content);
}

}  // namespace testing_support
