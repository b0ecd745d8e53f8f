// The level's shop and its rewarded video: the mission panel's "Watch a video" reaches the
// run-long video service through the level scene's navigator, against the real game server on
// 127.0.0.1. A whole video pays exactly its 20 coins, shows them in the level's coin display and
// uploads them; closing it early pays nothing; asking offline shows the connection message.
#include <string>
#include <vector>

#include "menus/error.h"
#include "menus/error_panel.h"
#include "platform/core/game_object.h"
#include "platform/net/reachability.h"
#include "platform/sdk/rewarded_ad.h"
#include "platform/ui/text.h"
#include "services/admob.h"
#include "services_fixture.h"
#include "state/local_db.h"

namespace {

using services_tests::ServicesTest;

enum class Ending { Whole, ClosedEarly, Offline };

struct LevelVideoCase {
    const char* name;
    Ending ending;
    const char* coinsAfter;   // the player had 35
    long long serverCoins;    // what the server holds afterwards; -1: nothing uploaded
    bool connectionMessage;
};

const LevelVideoCase kCases[] = {
    {"WholeVideoPaysTwentyAndUploads", Ending::Whole, "55", 55, false},
    {"ClosedEarlyPaysNothing", Ending::ClosedEarly, "35", -1, false},
    {"OfflineShowsTheConnectionMessage", Ending::Offline, "35", -1, true},
};

class LevelVideo : public ServicesTest, public ::testing::WithParamInterface<LevelVideoCase> {
protected:
    engine::GameObject* Shown(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object && object->activeInHierarchy() ? object : nullptr;
    }
    std::string CoinDisplay() {
        engine::GameObject* coins = Shown("TotalCoins");
        const engine::Text* text = coins ? coins->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
};

TEST_P(LevelVideo, FromTheMissionPanel) {
    const LevelVideoCase& c = GetParam();
    StartServer();
    OpenGameMenu();
    const auto player = SignInOnServer();
    ASSERT_TRUE(Until([] { return Admob::Instance && Admob::Instance->rewardedAd->IsLoaded(); }));
    LocalDB::SetPlayerCoin("35");

    // Level 0:0, its mission panel open over the paused level.
    LocalDB::GroupNo("0");
    LocalDB::LevelNo("0");
    h.engine().LoadScene("Main");
    ASSERT_TRUE(Until([&] { return Shown("WatchVideo") != nullptr; }));
    h.Seconds(0.5);

    if (c.ending == Ending::Offline) engine::Reachability::Current().flightMode = true;
    Press(*Shown("WatchVideo"));
    if (c.ending == Ending::Offline) {
        EXPECT_EQ(ads().ShowingVideo(), nullptr);
    } else {
        ASSERT_NE(ads().ShowingVideo(), nullptr) << "the mission panel's button plays the video";
        if (c.ending == Ending::Whole) {
            h.Seconds(15.5);
        } else {
            h.Seconds(4.0);
            ads().CloseVideo();
            h.Frames(2);
        }
        EXPECT_EQ(ads().ShowingVideo(), nullptr);
    }
    EXPECT_EQ(LocalDB::PlayerCoin(), c.coinsAfter);
    h.Seconds(0.4);  // the display's next refresh
    EXPECT_EQ(CoinDisplay(), c.coinsAfter) << "the level's coin display";
    const std::vector<std::string> messages = ErrorPanel::Instance->ShownLines();
    const std::vector<std::string> connection{Error::ErrorDescription(Error::errors::ConnectionFailBefor)};
    EXPECT_EQ(messages == connection, c.connectionMessage) << ::testing::PrintToString(messages);
    if (c.serverCoins >= 0) {
        EXPECT_TRUE(Until([&] { return ServerCoins(player) == c.serverCoins; })) << ServerCoins(player);
        EXPECT_EQ(h.log().Count("MetrixTracher: videoClickSlug"), 1);
    } else {
        h.Seconds(0.5);
        EXPECT_NE(ServerCoins(player), 55) << "no coins reach the server";
        EXPECT_EQ(h.log().Count("MetrixTracher: videoClickSlug"), 0);
    }
    // The level still waits on its mission panel.
    EXPECT_NE(Shown("WatchVideo"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelVideo, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
