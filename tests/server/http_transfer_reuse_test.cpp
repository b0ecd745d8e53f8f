// The HTTP client keeps ended transfers and their curl handles for its next exchanges: whatever
// the last one ended with (a long answer, a failure, a cancel), the next starts clean, a handle
// that posted carries nothing into a get, and a transfer still held by its starter is never
// handed to another exchange.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "local_server.h"
#include "platform/net/http_client.h"

namespace {

using server_tests::Answer;
using server_tests::LocalServer;

bool RunToEnd(engine::HttpClient& client, const engine::HttpTransfer& transfer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!transfer.isDone()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        client.WaitForActivity(5);
        client.Poll();
    }
    return true;
}

engine::HttpRequest Post(const std::string& url, const std::string& body) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    request.connectTimeoutMs = 2000;
    request.totalTimeoutMs = 5000;
    return request;
}

TEST(HttpTransferReuse, TheNextExchangeStartsCleanWhateverTheLastEndedWith) {
    LocalServer server;
    server.Answer("/long", Answer{200, std::string(3000, 'x')});
    server.Answer("/slow", Answer{200, "late", 800});
    server.Answer("/short", [](const server_tests::ReceivedRequest& request) {
        return Answer{201, "got " + request.body};
    });
    const std::string closed = "http://127.0.0.1:" + std::to_string(server_tests::ClosedPort()) + "/short";
    struct Case {
        const char* what;
        std::string firstUrl;
        bool cancelFirst;
    };
    const Case cases[] = {
        {"after a long answer", server.origin() + "/long", false},
        {"after nobody listened", closed, false},
        {"after a cancel", server.origin() + "/slow", true},
    };
    engine::HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::shared_ptr<engine::HttpTransfer> first = client.Send(Post(c.firstUrl, std::string(500, 'a')));
            if (c.cancelFirst) {
                client.Poll();
                first->Cancel();
            }
            ASSERT_TRUE(RunToEnd(client, *first));
        }
        std::shared_ptr<engine::HttpTransfer> next = client.Send(Post(server.origin() + "/short", "b"));
        EXPECT_FALSE(next->isDone());
        ASSERT_TRUE(RunToEnd(client, *next));
        EXPECT_FALSE(next->wasCancelled());
        EXPECT_EQ(next->fault(), engine::TransferFault::None);
        EXPECT_EQ(next->error(), "");
        EXPECT_EQ(next->responseCode(), 201);
        EXPECT_EQ(next->body(), "got b");
    }
}

TEST(HttpTransferReuse, AGetAfterPostsSendsNoFormAndEachPostItsOwn) {
    LocalServer server;
    server.Answer("/echo", [](const server_tests::ReceivedRequest& request) {
        return Answer{200, request.method + " " + request.body};
    });
    engine::HttpClient client;
    engine::HttpRequest get;
    get.method = "GET";
    get.url = server.origin() + "/echo";
    get.connectTimeoutMs = 2000;
    get.totalTimeoutMs = 5000;
    engine::HttpRequest json = Post(server.origin() + "/echo", "{}");
    json.contentType = "application/json";
    const struct {
        engine::HttpRequest request;
        const char* answer;
    } steps[] = {
        {Post(server.origin() + "/echo", "a=1"), "POST a=1"},
        {get, "GET "},
        {json, "POST {}"},
        {Post(server.origin() + "/echo", "b=2"), "POST b=2"},
        {get, "GET "},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.answer);
        std::shared_ptr<engine::HttpTransfer> transfer = client.Send(step.request);
        ASSERT_TRUE(RunToEnd(client, *transfer));
        EXPECT_EQ(transfer->fault(), engine::TransferFault::None);
        EXPECT_EQ(transfer->body(), step.answer);
    }
}

TEST(HttpTransferReuse, AHeldTransferKeepsItsOwnAnswer) {
    LocalServer server;
    server.Answer("/echo", [](const server_tests::ReceivedRequest& request) { return Answer{200, request.body}; });
    engine::HttpClient client;
    std::shared_ptr<engine::HttpTransfer> first = client.Send(Post(server.origin() + "/echo", "one"));
    ASSERT_TRUE(RunToEnd(client, *first));
    std::shared_ptr<engine::HttpTransfer> second = client.Send(Post(server.origin() + "/echo", "two"));
    EXPECT_NE(second.get(), first.get());
    ASSERT_TRUE(RunToEnd(client, *second));
    EXPECT_EQ(first->body(), "one");
    EXPECT_EQ(second->body(), "two");
}

// The network thread may hold a transfer at any point of a cancel: still waiting to be taken,
// waiting on the server, or ended but not yet taken by a step. Each way the transfer ends
// cancelled with no answer, stays so, and the next exchange gets its own.
TEST(HttpTransferReuse, ACancelAtAnyPointEndsTheExchangeWithNoAnswer) {
    LocalServer server;
    server.Answer("/slow", Answer{200, "late", 300});
    server.Answer("/echo", [](const server_tests::ReceivedRequest& request) { return Answer{200, request.body}; });
    enum class When { BeforeAnyStep, WhileTheServerWaits, AfterItEndedBeforeAStep };
    const struct {
        const char* what;
        When when;
        const char* path;
    } cases[] = {
        {"before any step", When::BeforeAnyStep, "/echo"},
        {"while the server waits", When::WhileTheServerWaits, "/slow"},
        {"after it ended, before a step took it", When::AfterItEndedBeforeAStep, "/echo"},
    };
    engine::HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<engine::HttpTransfer> first = client.Send(Post(server.origin() + c.path, "first"));
        if (c.when == When::WhileTheServerWaits) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server.CountOf(c.path) == 0 && std::chrono::steady_clock::now() < deadline) client.WaitForActivity(5);
        } else if (c.when == When::AfterItEndedBeforeAStep) {
            client.WaitForActivity(5000);  // wakes when the network thread has ended it
        }
        first->Cancel();
        EXPECT_EQ(client.inFlight(), 0u);
        std::shared_ptr<engine::HttpTransfer> next = client.Send(Post(server.origin() + "/echo", "next"));
        ASSERT_TRUE(RunToEnd(client, *next));
        for (int step = 0; step < 3; ++step) client.Poll();
        EXPECT_TRUE(first->isDone());
        EXPECT_TRUE(first->wasCancelled());
        EXPECT_EQ(first->responseCode(), 0);
        EXPECT_EQ(first->body(), "");
        EXPECT_FALSE(next->wasCancelled());
        EXPECT_EQ(next->body(), "next");
    }
}

// Quitting cancels what is in flight; a holder may still read its transfer afterwards.
TEST(HttpTransferReuse, AClientThatGoesAwayCancelsWhatIsInFlight) {
    LocalServer server;
    server.Answer("/slow", Answer{200, "late", 300});
    std::shared_ptr<engine::HttpTransfer> waiting;
    std::shared_ptr<engine::HttpTransfer> queued;
    {
        engine::HttpClient client;
        waiting = client.Send(Post(server.origin() + "/slow", "a"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.CountOf("/slow") == 0 && std::chrono::steady_clock::now() < deadline) client.WaitForActivity(5);
        queued = client.Send(Post(server.origin() + "/slow", "b"));
    }
    for (const auto* transfer : {waiting.get(), queued.get()}) {
        EXPECT_TRUE(transfer->isDone());
        EXPECT_TRUE(transfer->wasCancelled());
        EXPECT_EQ(transfer->body(), "");
    }
    waiting->Cancel();  // nothing left to stop
    EXPECT_TRUE(waiting->wasCancelled());
}

// Many exchanges at once, every other one cancelled at whatever point it has reached on the
// network thread: each one left keeps its own answer, and the client's kept transfers and
// handles serve them all.
TEST(HttpTransferReuse, CancelsAmongManyExchangesTouchNoOtherAnswer) {
    LocalServer server;
    server.Answer("/echo", [](const server_tests::ReceivedRequest& request) { return Answer{200, request.body}; });
    engine::HttpClient client;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<engine::HttpTransfer>> transfers;
        for (int i = 0; i < 12; ++i) transfers.push_back(client.Send(Post(server.origin() + "/echo", std::to_string(i))));
        for (int i = 1; i < 12; i += 2) {
            client.WaitForActivity(i % 3);
            if (i % 4 == 1) client.Poll();
            transfers[static_cast<std::size_t>(i)]->Cancel();
        }
        for (int i = 0; i < 12; i += 2) ASSERT_TRUE(RunToEnd(client, *transfers[static_cast<std::size_t>(i)]));
        client.Poll();
        for (int i = 0; i < 12; ++i) {
            const engine::HttpTransfer& transfer = *transfers[static_cast<std::size_t>(i)];
            if (i % 2 == 1 && transfer.wasCancelled()) {
                EXPECT_EQ(transfer.body(), "") << i;
            } else {
                // A cancel that came after the step took the answer finds the exchange ended.
                EXPECT_FALSE(transfer.wasCancelled()) << i;
                EXPECT_EQ(transfer.body(), std::to_string(i)) << i;
            }
        }
        EXPECT_EQ(client.inFlight(), 0u);
    }
}

}  // namespace
