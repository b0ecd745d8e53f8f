// The HTTP client keeps ended transfers and their curl handles for its next exchanges: whatever
// the last one ended with (a long answer, a failure, a cancel), the next starts clean, a handle
// that posted carries nothing into a get, and a transfer still held by its starter is never
// handed to another exchange.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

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

}  // namespace
