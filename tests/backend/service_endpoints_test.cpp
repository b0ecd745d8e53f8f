// The game server's ad units, analytics batches and push messages over HTTP, and the
// operator's post-push command.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "server_fixture.h"
#include "service_endpoints.h"

namespace {

using backend_test::Answer;
using backend_test::RunningServer;

// Tests the services under /api/services/ against a running server, along with the command that
// posts a push message. Each test starts its own RunningServer with a fresh data folder, so counts
// and message lists begin empty. PostService encodes the fields with Form, which leaves the names
// as they are, and posts them. Two tests also open a ServicesStore on the server's folder, to
// check what was stored or to add a message without HTTP.
std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += "&";
        body += name + "=" + httplib::detail::encode_query_param(value);
    }
    return body;
}

Answer PostService(RunningServer& server, const std::string& service,
                   const std::vector<std::pair<std::string, std::string>>& fields) {
    return server.PostRaw("/api/services/" + service, Form(fields), "application/x-www-form-urlencoded");
}

TEST(ServiceEndpoints, AdUnitsAreServedByUnitAndKind) {
    RunningServer server;
    const std::string rewarded = "ca-app-pub-7358911624057383/2957130486";
    // A known unit asked for under the wrong kind is as unknown as a made-up one (404), while a
    // missing field is a bad request (400).
    const struct {
        std::vector<std::pair<std::string, std::string>> form;
        int status;
    } cases[] = {
        {{{"unit", rewarded}, {"kind", "rewarded"}}, 200},
        {{{"unit", "ca-app-pub-7358911624057383/6184029375"}, {"kind", "banner"}}, 200},
        {{{"unit", rewarded}, {"kind", "banner"}}, 404},
        {{{"unit", "ca-app-pub-0000000000000000/0000000000"}, {"kind", "rewarded"}}, 404},
        {{{"kind", "rewarded"}}, 400},
    };
    for (const auto& c : cases) {
        Answer answer = PostService(server, "adUnit", c.form);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        // Refusals must carry JSON too, with a "status" that agrees with the HTTP code.
        EXPECT_EQ(answer.json["status"], c.status == 200) << answer.body;
    }
    Answer answer = PostService(server, "adUnit", {{"unit", rewarded}, {"kind", "rewarded"}});
    EXPECT_EQ(answer.json["unit"]["rewardAmount"], 20);
    EXPECT_EQ(answer.json["unit"]["rewardType"], "coins");
}

TEST(ServiceEndpoints, AnalyticsBatchesAreKeptOnceAndMalformedOnesRefused) {
    RunningServer server;
    // The two events share name and session but differ in uid and time, and both must count as
    // new.
    const std::string batch = R"([{"uid":"a1","name":"ldbwx","session":1,"at":5},{"uid":"a2","name":"ldbwx","session":1,"at":6}])";
    Answer first = PostService(server, "analytics", {{"app", "featherfallbird"}, {"events", batch}});
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.json["new"], 2);
    // The same batch again (its answer was lost): nothing counts twice.
    Answer again = PostService(server, "analytics", {{"app", "featherfallbird"}, {"events", batch}});
    EXPECT_EQ(again.json["new"], 0);
    // Counts in the store itself: 2 rather than 4 shows that the repeated batch left no second
    // copy.
    backend::ServicesStore store(server.dataDir());
    EXPECT_EQ(store.CountEvents("featherfallbird", "ldbwx"), 2);

    // In turn: text that is not JSON, an object where an array is needed, and an event whose
    // session is a string instead of a number.
    for (const std::string& bad : {std::string("not json"), std::string(R"({"uid":"x"})"),
                                   std::string(R"([{"uid":"b","name":"n","session":"1","at":1}])")}) {
        EXPECT_EQ(PostService(server, "analytics", {{"app", "featherfallbird"}, {"events", bad}}).status, 400) << bad;
    }
    // The events are well formed here, so the refusal comes from the missing app.
    EXPECT_EQ(PostService(server, "analytics", {{"events", batch}}).status, 400);
}

TEST(ServiceEndpoints, PushMessagesComeAfterTheLastOneSeen) {
    RunningServer server;
    // The command takes a char** as main does, so the arguments sit in writable arrays; string
    // literals would not convert to char*.
    char name[] = "post-push";
    char text[] = "--text";
    char body[] = "Double coins this weekend";
    char from[] = "--from";
    char sender[] = "Featherfall team";
    char dir[] = "--data-dir";
    // Needs a name of its own, because argv keeps a pointer into it until the command has run.
    std::string folder = server.dataDir().string();
    std::vector<char*> argv{name, text, body, from, sender, dir, folder.data()};
    EXPECT_EQ(backend::RunPostPushCommand(static_cast<int>(argv.size()), argv.data()), 0);
    backend::ServicesStore(server.dataDir()).AddMessage("Bird watch", "Eagles are back");

    Answer all = PostService(server, "push", {{"after", "0"}});
    ASSERT_EQ(all.json["messages"].size(), 2u);
    EXPECT_EQ(all.json["messages"][0]["from"], "Featherfall team");
    EXPECT_EQ(all.json["messages"][0]["body"], "Double coins this weekend");
    // Read from the answer instead of assuming a first id. The next request must leave out this
    // very message, so "after" excludes the id it names.
    const long long firstId = all.json["messages"][0]["id"];
    Answer later = PostService(server, "push", {{"after", std::to_string(firstId)}});
    ASSERT_EQ(later.json["messages"].size(), 1u);
    EXPECT_EQ(later.json["messages"][0]["from"], "Bird watch");
    EXPECT_EQ(PostService(server, "push", {{"after", "-1"}}).status, 400);

    // With only a sender and no text the command returns 2, where a posted message gives 0.
    std::vector<char*> noText{name, from, sender};
    EXPECT_EQ(backend::RunPostPushCommand(static_cast<int>(noText.size()), noText.data()), 2);
}

}  // namespace
