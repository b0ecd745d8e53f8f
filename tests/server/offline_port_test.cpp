// The port that tests without a server of their own send to: it refuses at once, and no other
// program can take it while the tests run (so nothing can start answering them there).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "support/offline_server.h"

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

}  // namespace

TEST(OfflinePort, RefusesConnectionsAndCannotBeTaken) {
    const int port = testing_support::RefusingPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(testing_support::OfflineServerUrl(), "http://127.0.0.1:" + std::to_string(port) + "/api");
    const sockaddr_in address = Loopback(port);

    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    EXPECT_NE(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(errno, ECONNREFUSED);
    ::close(client);

    // A server that wants the port (as one started with the usual reuse option would) cannot have it.
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    const int yes = 1;
    ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    EXPECT_NE(::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(other);
}
