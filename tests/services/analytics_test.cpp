// The two analytics services and push messages in "Menu new": the crows' group event, events
// that wait for a server that is away, the event file's cap, sessions, a failed dependency
// check, and the operator's push messages fetched from a real game server.
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/time.h"
#include "platform/sdk/event_store.h"
#include "platform/sdk/firebase.h"
#include "platform/sdk/metrix.h"
#include "selection/level_select_panel.h"
#include "service_endpoints.h"
#include "services/firebase_notification_controller.h"
#include "services/metrix_tracher.h"
#include "services_fixture.h"
#include "support/temp_store.h"

namespace {

using services_tests::ServicesTest;

class Analytics : public ServicesTest {
protected:
    engine::sdk::Metrix& metrix() { return engine::sdk::Metrix::Current(); }
    engine::sdk::Firebase& firebase() { return engine::sdk::Firebase::Current(); }
    // Uses find so that a slug never recorded counts as 0 and asking for it adds no entry.
    int Slugs(const std::string& slug) {
        auto it = metrix().recorded().find(slug);
        return it == metrix().recorded().end() ? 0 : it->second;
    }
    int Named(const std::string& name) {
        auto it = firebase().logged().find(name);
        return it == firebase().logged().end() ? 0 : it->second;
    }
    // What the operator's post-push command does.
    void PostPush(const std::string& from, const std::string& text) {
        // Writes straight into the running server's data folder without a request, so StartServer
        // must have been called first.
        backend::ServicesStore(server->dataDir()).AddMessage(from, text);
    }
    // Counts what the server has stored for this application, not what the client believes it
    // sent. The server must already be running, as its data folder is read here.
    long long ServerEvents(const std::string& slug) {
        backend::ServicesStore store(server->dataDir());
        return store.CountEvents(content->services.analyticsApplicationId, slug);
    }
};

TEST_F(Analytics, OnlyTheCrowsGroupRecordsItsEventOncePerShowingInEachService) {
    OpenGameMenu();
    LocalDB::IsLogin("1");
    const std::string slug = content->services.crowLevelClickSlug;
    // Group 2 comes twice to show that each showing records again, not just the first. The counts
    // are compared with those taken before each step, so earlier rounds do not matter.
    for (int group : {0, 1, 2, 3, 2}) {
        SCOPED_TRACE(group);
        const int before = Slugs(slug);
        const int beforeNamed = Named("ClickOnCrowLevel");
        LocalDB::GroupNo(std::to_string(group));
        navigator().ShowThisPanel(PanelsType::LevelSelectPanel);
        h.Frame();
        EXPECT_EQ(Slugs(slug) - before, group == 2 ? 1 : 0);
        EXPECT_EQ(Named("ClickOnCrowLevel") - beforeNamed, group == 2 ? 1 : 0);
        // Leaves the level panel, so that the next round is a new showing and not a panel that is
        // already open.
        navigator().ShowThisPanel(PanelsType::GroupSelectPanel);
        h.Frame();
    }
}

TEST_F(Analytics, EventsRecordedWhileTheServerIsAwayReachItAfterItStarts) {
    // The service starts with the menu: its first batch goes 30 s later, the next 30 s after that.
    const double start = engine::Time::realtimeSinceStartup();
    OpenGameMenu();  // nothing listens on the port yet
    const std::string slug = content->services.leaderboardSlug;
    for (int i = 0; i < 3; ++i) MetrixTracher::Instance->CallLeaderboardSlugSlugEvent();
    // Passes the first batch at 30 s while the port is still closed.
    h.Seconds(31);
    ASSERT_TRUE(Until([&] { return h.log().Contains("Analytics: the event upload did not go through"); }));
    // A failed upload must keep its events; all three stay queued for the next batch.
    EXPECT_EQ(metrix().waiting(), 3);

    // Uses the port the menu was already pointed at, so the running client finds the server
    // without being restarted.
    StartServer(awayPort);
    EXPECT_EQ(ServerEvents(slug), 0);
    // Up to a second before the next batch is due, and time for one sent too early to land.
    const double beforeNext = start + 59.0 - engine::Time::realtimeSinceStartup();
    ASSERT_GT(beforeNext, 0.0);
    h.Seconds(beforeNext);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ServerEvents(slug), 0) << "batches go every 30 s";
    // Moves from 59 s to about 61 s, past the batch due at 60 s.
    h.Seconds(2);
    ASSERT_TRUE(Until([&] { return metrix().waiting() == 0; }));
    EXPECT_EQ(ServerEvents(slug), 3);
}

TEST(AnalyticsEventStore, AtItsCapDropsTheOldestAndKeepsTheRestOnDisk) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    {
        engine::sdk::EventStore store(folder, 1000);
        // Adds e0 to e1000, one more than the cap of 1000, so e0 is dropped and e1 becomes the
        // oldest.
        for (int i = 0; i < 1001; ++i) store.Add({0, "uid" + std::to_string(i), "e" + std::to_string(i), 1, i});
        EXPECT_EQ(store.Count(), 1000);
        ASSERT_EQ(store.Oldest(1).size(), 1u);
        EXPECT_EQ(store.Oldest(1)[0].name, "e1");
    }
    // The first store has gone out of scope, so everything read here comes from the folder on
    // disk.
    engine::sdk::EventStore reopened(folder, 1000);
    EXPECT_EQ(reopened.Count(), 1000);
    const auto oldest = reopened.Oldest(2);
    // The given id is removed too: oldest[1] is e2, so e1 and e2 go, 998 remain and e3 is next.
    reopened.RemoveUpTo(oldest[1].id);
    EXPECT_EQ(reopened.Count(), 998);
    EXPECT_EQ(reopened.Oldest(1)[0].name, "e3");
    std::filesystem::remove_all(folder);
}

TEST(AnalyticsSessions, ANewSessionStartsAfterThirtyMinutesWithoutEvents) {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    engine::sdk::Metrix& metrix = engine::sdk::Metrix::Current();
    std::int64_t now = 1'700'000'000'000;
    // Captures now by reference, so adding to the variable moves the service's clock without real
    // waiting.
    metrix.clock = [&now] { return now; };
    metrix.folder = store.folder();
    engine::sdk::MetrixConfig config("featherfallbird");
    // 1,800,000 ms is thirty minutes.
    config.setSessionTimeoutMillis(1800000);
    metrix.Initialize(config);
    const std::int64_t first = metrix.getSessionNum();
    EXPECT_EQ(first, 1);
    const struct {
        std::int64_t after;
        std::int64_t session;
    } steps[] = {{60'000, first}, {1'799'000, first}, {1'800'001, first + 1}, {1'000, first + 1}};
    for (const auto& step : steps) {
        now += step.after;
        metrix.newEvent("slug");
        EXPECT_EQ(metrix.getSessionNum(), step.session) << step.after;
    }
}

TEST_F(Analytics, AFailedDependencyCheckLeavesTheGameRunningAndStillHandsOnEvents) {
    StartServer();
    // Posted beforehand so that its absence from the log shows that nothing was fetched, not that
    // nothing was there.
    PostPush("Featherfall team", "Double coins this weekend");
    // Has to be set before the menu opens, because the check starts with it.
    firebase().failDependencyCheck = true;
    OpenGameMenu();
    firebase().JoinCheck();
    h.Seconds(2);
    EXPECT_TRUE(h.log().Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    FirebaseNotificationController::Instance->LogClickOnPlayButtonEvent();
    // The event is still handed to the service, although the failed check leaves out the token and
    // the messages.
    EXPECT_EQ(Named("ClickOnPlayButton"), 1);
    EXPECT_FALSE(h.log().Contains("Received Registration Token"));
    EXPECT_FALSE(h.log().Contains("Received a new message from"));
}

TEST_F(Analytics, PushMessagesTheOperatorPostsAreLoggedWithinAMinute) {
    StartServer();
    PostPush("Featherfall team", "Double coins this weekend");
    OpenGameMenu();
    firebase().JoinCheck();
    ASSERT_TRUE(Until([&] { return h.log().Contains("Received a new message from: Featherfall team"); }));
    EXPECT_EQ(h.log().Count("Received Registration Token"), 1);

    PostPush("Bird watch", "Eagles are back in group 4");
    // Half a minute after the first fetch is too soon for another; the further 31 s below take the
    // total past sixty.
    h.Seconds(30);
    EXPECT_FALSE(h.log().Contains("Received a new message from: Bird watch")) << "at most one fetch a minute";
    h.Seconds(31);
    ASSERT_TRUE(Until([&] { return h.log().Contains("Received a new message from: Bird watch"); }));
    // The second fetch must not deliver the first message again.
    EXPECT_EQ(h.log().Count("Received a new message from: Featherfall team"), 1);
}

}  // namespace
