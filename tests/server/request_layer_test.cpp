// The shared exchange routine against real local servers: every row of its failure table, the
// answers it hands on, the endpoint table, the waiting indicator, several exchanges at once and
// callers that go away mid-exchange.
#include "server_fixture.h"

using namespace server_tests;
using E = Error::errors;
using Lines = std::vector<std::string>;

namespace {

// Forms are sent through the game's shared exchange routine to local servers, and the tests check
// what the calling component gets back, which messages the player sees and whether the waiting
// indicator is gone. Open points the game at a server and brings up the menu; Exchange then clears
// what the last run left, sends the login form and runs frames until no exchange is left. The
// table tests repeat this for row after row on one server, changing its answer or the address in
// between. The later tests call Send directly, because they act while an exchange is still under
// way.
const std::string kNoConnection = "Please check your internet connection and try again";
const std::string kWrong = "Oops! something is wrong";

// The values hold a non-ASCII letter, a space, '&', '=' and '+', characters that would change or
// split the fields if the form were sent without encoding.
engine::HttpForm LoginForm() {
    engine::HttpForm form;
    form.AddField("username", "pärla & co");
    form.AddField("password", "a=b+c");
    form.AddField("deviceModel", "Desk 1");
    return form;
}

class RequestLayer : public ServerTest {
protected:
    void Open(const std::string& origin) {
        UseServer(origin);
        OpenMenu(false);
        h.Frame();
    }
    // One exchange to `login`, run to its end.
    void Exchange(bool loading) {
        // The caller and the message list outlive a single exchange, so both are cleared first;
        // otherwise a row that expects no callback or no message would see those of the row
        // before.
        caller->called = false;
        caller->result.reset();
        CloseMessages();
        caller->Send(LoginForm(), loading, Urls::login);
        ASSERT_TRUE(ExchangesFinish());
        h.Frame();
    }
};

}  // namespace

TEST_F(RequestLayer, StatusesOfTheAnswerDecideWhatTheCallerAndThePlayerSee) {
    LocalServer server;
    Open(server.origin());
    // `called` and `result` are separate because a callback with no result differs from no
    // callback at all: a 500 gives called true and an empty result, a 202 gives called false.
    struct Case {
        const char* what;
        Answer answer;
        bool loading;
        bool called;
        std::optional<std::string> result;
        Lines shown;
    };
    // The body lists username before email, yet the expected messages start with the two e-mail
    // texts. That shows a fixed order by field name, not the order of the body. The texts under
    // "other" are not shown.
    const std::string refusal =
        R"({"status":false,"errors":{"username":["That name is taken"],"email":["Taken","Not a real address"],"other":["never shown"]}})";
    // The indicator flag also decides whether failure statuses are reported: 401 shows a message
    // with it and nothing without it, and 503 without it is silent too. Field errors in a 200 are
    // shown either way. In the failure rows the callback still runs, so the caller learns that the
    // exchange is over.
    const Case cases[] = {
        {"200 with status true", {200, R"({"status":true,"uuid":"u"})"}, true, true, R"({"status":true,"uuid":"u"})", {}},
        {"200 with status false and no errors", {200, R"({"status":false})"}, true, true, R"({"status":false})", {}},
        {"200 with status the text true", {200, R"({"status":"true"})"}, false, true, R"({"status":"true"})", {}},
        {"200 with errors: e-mail texts first, callback not called", {200, refusal}, true, false, std::nullopt,
         {"Taken", "Not a real address", "That name is taken"}},
        {"200 with errors shows them without the indicator too", {200, refusal}, false, false, std::nullopt,
         {"Taken", "Not a real address", "That name is taken"}},
        {"200 with null errors hands the body on", {200, R"({"status":false,"errors":null})"}, true, true,
         R"({"status":false,"errors":null})", {}},
        {"200 that is no JSON", {200, "<html>busy</html>"}, true, true, std::nullopt, {kWrong}},
        {"201 without body", {201, ""}, true, true, "true", {}},
        {"201 with body", {201, R"({"id":4})"}, true, true, R"({"id":4})", {}},
        {"202 is not acted on", {202, R"({"status":true})"}, true, false, std::nullopt, {}},
        {"204 is not acted on", {204, ""}, true, false, std::nullopt, {}},
        {"401 with the indicator", {401, R"({"message":"no"})"}, true, true, std::nullopt,
         {"The e-mail address or password you entered was incorrect"}},
        {"401 without the indicator shows nothing", {401, ""}, false, true, std::nullopt, {}},
        {"500", {500, R"({"message":"down"})"}, true, true, std::nullopt, {kWrong}},
        {"404", {404, ""}, true, true, std::nullopt, {kWrong}},
        {"429", {429, ""}, true, true, std::nullopt, {kWrong}},
        {"503 without the indicator", {503, ""}, false, true, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        server.Answer("/api/login", c.answer);
        Exchange(c.loading);
        EXPECT_EQ(caller->called, c.called) << c.what;
        EXPECT_EQ(caller->result, c.result) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        // Checked for the rows without a callback as well: an exchange that tells its caller
        // nothing must still take the indicator down.
        EXPECT_FALSE(MainLoading::Instance->IsLoadingActive()) << c.what;
    }
}

TEST_F(RequestLayer, TheFormGoesToTheTablesAddressInFieldOrderUrlEncoded) {
    LocalServer server;
    server.Answer("/api/second", Answer{200, R"({"status":true})"});
    content = Content();
    UseServerAddress(content, server.origin() + "/api");
    // Two entries for one endpoint: the later one is used.
    content.endpoints.AllUrls.push_back(UrlClass{Urls::login, "second"});
    // The steps of Open are written out in this test because the endpoint table is changed between
    // setting the address and opening the menu.
    OpenMenu(false);
    h.Frame();
    caller->Send(LoginForm(), false, Urls::login);
    ASSERT_TRUE(ExchangesFinish());
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/api/second");
    // Both sides are vectors of pairs, so the order of the fields counts as well as their decoded
    // values.
    EXPECT_EQ(got[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                 {"username", "pärla & co"}, {"password", "a=b+c"}, {"deviceModel", "Desk 1"}}));
    // Looks at the raw body: the space in "Desk 1" has to travel encoded. The decoded fields alone
    // would not show this, since a literal space would decode to itself.
    EXPECT_EQ(got[0].body.find(' '), std::string::npos);
    EXPECT_EQ(caller->result, R"({"status":true})");

    // GET sends no body.
    caller->Send(engine::HttpForm(), false, Urls::login, "GET");
    ASSERT_TRUE(ExchangesFinish());
    EXPECT_EQ(server.received().back().method, "GET");
}

TEST_F(RequestLayer, EndpointAddresses) {
    UrlBank bank;
    bank.baseUrl = "http://127.0.0.1:8080/api";
    bank.webSite = "http://127.0.0.1:8080";
    // TopScore is listed twice and its second entry, "TopScore", wins over "top". guest has no
    // entry and gives an empty address, as does none. ForgotPassword and PrivacyPolicy need no
    // entry: their addresses are built on webSite, without the "/api" of baseUrl.
    bank.AllUrls = {{Urls::login, "login"}, {Urls::TopScore, "top"}, {Urls::TopScore, "TopScore"}};
    EXPECT_EQ(bank.ReturnThisUrl(Urls::login), "http://127.0.0.1:8080/api/login");
    EXPECT_EQ(bank.ReturnThisUrl(Urls::TopScore), "http://127.0.0.1:8080/api/TopScore");
    EXPECT_EQ(bank.ReturnThisUrl(Urls::guest), "");
    EXPECT_EQ(bank.ReturnThisUrl(Urls::none), "");
    EXPECT_EQ(bank.ReturnThisUrl(Urls::ForgotPassword), "http://127.0.0.1:8080/password/reset");
    EXPECT_EQ(bank.ReturnThisUrl(Urls::PrivacyPolicy), "http://127.0.0.1:8080/privacy_policy.html");
    // The content's table names every endpoint the game sends to.
    for (Urls url : {Urls::checkVersion, Urls::register_, Urls::login, Urls::levelScores, Urls::setScore,
                     Urls::TopScore, Urls::guest, Urls::editAccount, Urls::updatePassword}) {
        bool found = false;
        for (const UrlClass& entry : Content().endpoints.AllUrls) found |= entry.url == url;
        EXPECT_TRUE(found) << Name(url);
    }
}

TEST_F(RequestLayer, TransportFailures) {
    LocalServer answering;
    // The 800 ms delay keeps the transfer open long enough for the last row to cancel it. It is
    // also longer than the 0.5 s limit set below, so that row has to cancel before the limit ends
    // the exchange with a different message.
    answering.Answer("/api/login", Answer{200, R"({"status":true})", 800});
    RawServer silent(false);
    RawServer resetting(true);
    struct Case {
        const char* what;
        std::string origin;
        bool flightMode;
        bool cancel;  // the transfer is stopped from outside (the game quitting)
        Lines shown;
    };
    const Case cases[] = {
        {"flight mode: nothing is sent", answering.origin(), true, false, {kNoConnection}},
        {"nobody listens", "http://127.0.0.1:" + std::to_string(ClosedPort()), false, false, {kWrong}},
        {"accepts and never answers: the time limit", silent.origin(), false, false, {kWrong}},
        {"resets the connection", resetting.origin(), false, false, {kWrong}},
        {"the transfer never completes", answering.origin(), false, true, {"Request too long please try again"}},
    };
    Open(answering.origin());
    // Shortens the wait in the row with the silent server, which ends by this limit and has to do
    // so well within the 5.0 passed to ExchangesFinish.
    ServerCommunications::Instanse->timeLimitSeconds = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UrlBank::Instance->baseUrl = c.origin + "/api";
        h.engine().System<engine::Reachability>().flightMode = c.flightMode;
        CloseMessages();
        // The answering server is shared by the rows and never forgets a request, so a row
        // compares with the count at its own start instead of with zero.
        const int before = answering.CountOf("/api/login");
        caller->called = false;
        caller->Send(LoginForm(), true, Urls::login);
        // Without a network the exchange ends before the indicator could be seen.
        EXPECT_EQ(MainLoading::Instance->IsLoadingActive(), !c.flightMode);
        if (c.cancel) {
            // Waits until the request has reached the server, so that CancelAll stops a transfer
            // that is really under way and not one that has yet to connect.
            ASSERT_TRUE(FramesUntil([&] { return answering.CountOf("/api/login") > before; }));
            h.engine().System<engine::HttpClient>().CancelAll();
        }
        ASSERT_TRUE(ExchangesFinish(5.0));
        h.Frame();
        EXPECT_TRUE(caller->called);
        EXPECT_EQ(caller->result, std::nullopt);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FALSE(MainLoading::Instance->IsLoadingActive());
        if (c.flightMode) {
            EXPECT_EQ(answering.CountOf("/api/login"), before);
        }
        h.engine().System<engine::Reachability>().flightMode = false;
    }
}

TEST_F(RequestLayer, ReachabilityCountsLoopbackServersAndFlightMode) {
    engine::Reachability reach;
    // Loopback covers the name localhost, the IPv6 address in brackets and the rest of 127.x.x.x,
    // whatever the scheme, port or path.
    for (const char* url : {"http://127.0.0.1:8080/api", "http://localhost/x", "http://[::1]:9/", "https://127.3.4.5"}) {
        EXPECT_TRUE(engine::IsLoopbackAddress(url)) << url;
        EXPECT_TRUE(reach.CanReach(url)) << url;
    }
    // The last two are near misses: an address without a scheme, and a host name that merely
    // begins with 127.0.0.1. A plain prefix comparison would accept the latter.
    for (const char* url : {"http://10.0.0.1/", "http://example.invalid/", "127.0.0.1", "http://127.0.0.1.evil/"}) {
        EXPECT_FALSE(engine::IsLoopbackAddress(url)) << url;
    }
    reach.flightMode = true;
    EXPECT_FALSE(reach.CanReach("http://127.0.0.1:8080/api"));
    EXPECT_EQ(reach.Status(), engine::NetworkReachability::NotReachable);
}

TEST_F(RequestLayer, SeveralExchangesAtOnceEachWithItsOwnAnswer) {
    LocalServer server;
    // The delays of 300, 100 and 200 ms make the answers come back in another order than the
    // sends: TopScore, guest, login. Handing answers out in sending order would therefore give
    // callers the wrong ones.
    server.Answer("/api/login", Answer{200, R"({"status":true,"n":"login"})", 300});
    server.Answer("/api/TopScore", Answer{200, R"({"status":true,"n":"top"})", 100});
    server.Answer("/api/guest", Answer{500, "", 200});
    Open(server.origin());
    Caller& second = ctx->scene.CreateObject("Second").AddComponent<Caller>();
    Caller& third = ctx->scene.CreateObject("Third").AddComponent<Caller>();
    caller->Send(LoginForm(), false, Urls::login);
    second.Send(LoginForm(), false, Urls::TopScore);
    third.Send(LoginForm(), false, Urls::guest);
    // No frame has run since the three sends, so an exchange counts as in flight from the call to
    // Send itself.
    EXPECT_EQ(ServerCommunications::ExchangesInFlight(), 3);
    ASSERT_TRUE(ExchangesFinish());
    EXPECT_EQ(caller->result, R"({"status":true,"n":"login"})");
    EXPECT_EQ(second.result, R"({"status":true,"n":"top"})");
    EXPECT_TRUE(third.called);
    EXPECT_EQ(third.result, std::nullopt);
}

TEST_F(RequestLayer, ACallerThatGoesAwayStopsItsExchange) {
    LocalServer server;
    server.Answer("/api/login", Answer{200, R"({"status":true})", 500});
    Open(server.origin());
    caller->Send(LoginForm(), true, Urls::login);
    // The request is at the server and its answer is 500 ms away, so the caller is destroyed in
    // the middle of the exchange.
    ASSERT_TRUE(FramesUntil([&] { return server.CountOf("/api/login") == 1; }));
    engine::Destroy(&caller->gameObject());
    h.Frame();
    EXPECT_EQ(ServerCommunications::ExchangesInFlight(), 0);
    EXPECT_EQ(h.engine().System<engine::HttpClient>().inFlight(), 0u);
    // More frames run after the caller is gone, so that anything still holding on to it would get
    // the chance to run.
    h.Frames(60);

    // A scene load stops the exchanges of the scene's components; the run-long routine stays.
    OpenMenu(false);
    // The earlier caller was destroyed above; this line depends on OpenMenu having set `caller` to
    // a live component again.
    caller->Send(LoginForm(), false, Urls::login);
    h.engine().LoadScene("Menu new");
    h.Frame();
    EXPECT_EQ(ServerCommunications::ExchangesInFlight(), 0);
    EXPECT_EQ(h.engine().System<engine::HttpClient>().inFlight(), 0u);
    ASSERT_NE(ServerCommunications::Instanse, nullptr);
}
