// The shops' rewarded video: "Watch a video" beside the menu's weapon shop (the group page) and
// on the level's mission panel reaches the run-long video service through its scene's
// navigator, against the real game server on 127.0.0.1. A whole video pays exactly its 20 coins,
// shows them in the scene's coin display and uploads them; closing it early pays nothing; asking
// offline shows the connection message.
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

struct ShopVideoCase {
    const char* name;
    bool inLevel;  // the mission panel; else the menu's group page
    Ending ending;
    const char* coinsAfter;   // the player had 35
    long long serverCoins;    // what the server holds afterwards; -1: nothing uploaded
    bool connectionMessage;
};

const ShopVideoCase kCases[] = {
    {"LevelWholeVideoPaysTwentyAndUploads", true, Ending::Whole, "55", 55, false},
    {"LevelClosedEarlyPaysNothing", true, Ending::ClosedEarly, "35", -1, false},
    {"LevelOfflineShowsTheConnectionMessage", true, Ending::Offline, "35", -1, true},
    {"MenuWholeVideoPaysTwentyAndUploads", false, Ending::Whole, "55", 55, false},
    {"MenuOfflineShowsTheConnectionMessage", false, Ending::Offline, "35", -1, true},
};

class ShopVideo : public ServicesTest, public ::testing::WithParamInterface<ShopVideoCase> {
protected:
    // The shown object of that name in the active scene, or nullptr.
    engine::GameObject* Shown(const std::string& name) {
        for (const auto& object : h.engine().activeScene()->objects()) {
            if (object->name() == name && object->activeInHierarchy()) return object.get();
        }
        return nullptr;
    }
    // The shown coin display of the scene: the level's, or the menu's wallet.
    std::string CoinDisplay(bool inLevel) {
        engine::GameObject* coins = Shown(inLevel ? "TotalCoins" : "MenuCoins");
        const engine::Text* text = coins ? coins->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
};

TEST_P(ShopVideo, FromTheShop) {
    const ShopVideoCase& c = GetParam();
    // A server whose latest version is this one's or older: no update prompt covers the menu.
    server = std::make_unique<backend_test::RunningServer>([](backend::Settings& s) { s.latestVersion = "0"; });
    OpenGameMenu();
    const auto player = SignInOnServer();
    ASSERT_TRUE(Until([] { return Admob::Instance && Admob::Instance->rewardedAd->IsLoaded(); }));
    LocalDB::SetPlayerCoin("35");

    if (c.inLevel) {
        // Level 0:0, its mission panel open over the paused level.
        LocalDB::GroupNo("0");
        LocalDB::LevelNo("0");
        h.engine().LoadScene("Main");
    } else {
        navigator().ShowThisPanel(PanelsType::GroupSelectPanel);
    }
    ASSERT_TRUE(Until([&] { return Shown("WatchVideo") != nullptr; }));
    h.Seconds(0.5);

    if (c.ending == Ending::Offline) engine::Reachability::Current().flightMode = true;
    Press(*Shown("WatchVideo"));
    if (c.ending == Ending::Offline) {
        EXPECT_EQ(ads().ShowingVideo(), nullptr);
    } else {
        ASSERT_NE(ads().ShowingVideo(), nullptr) << "the shop's button plays the video";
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
    EXPECT_EQ(CoinDisplay(c.inLevel), c.coinsAfter) << "the scene's coin display";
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
    // The shop is still open: the level waits on its mission panel, the menu on its group page.
    EXPECT_NE(Shown("WatchVideo"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopVideo, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
