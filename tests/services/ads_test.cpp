// Rewarded videos and the banner in "Menu new", against a real game server on 127.0.0.1: the
// first load, a video before it, the reward, closing early, the test switches, a server that
// is away, and the banner's first showing.
#include <string>
#include <vector>

#include "menus/error_panel.h"
#include "platform/net/reachability.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/rewarded_ad.h"
#include "menus/error.h"
#include "services/admob.h"
#include "services/admob_banner.h"
#include "services_fixture.h"
#include "state/local_db.h"

namespace {

using services_tests::ServicesTest;

std::string AdsNotAvailable() { return Error::ErrorDescription(Error::errors::AdsNotAvailable); }

class Ads : public ServicesTest {
protected:
    Admob& admob() { return *Admob::Instance; }
    // Asks about the ad that Admob holds at this moment. Asking for a video can replace
    // rewardedAd, so a true result says nothing about a handle a test kept earlier, and a false
    // one may just mean that the replacement is still loading.
    bool Loaded() { return admob().rewardedAd && admob().rewardedAd->IsLoaded(); }
    std::vector<std::string> Messages() { return ErrorPanel::Instance->ShownLines(); }
    bool MessageShown(const std::string& text) {
        for (const std::string& line : Messages()) {
            if (line == text) return true;
        }
        return false;
    }
    // Coin announcements heard while the object lives.
    std::vector<std::string> coinNews;
    // The listener is registered under the fixture's address and writes into its coinNews, so it
    // has to be removed before the fixture goes away. Only playerCoin changes are kept, in the
    // order they are announced.
    void ListenToCoins() {
        LocalDB::OnUIChanged.Add(this, [this](UIType type, const std::string& text) {
            if (type == UIType::playerCoin) coinNews.push_back(text);
        });
    }
    // Runs after each test in this fixture, including those that never called ListenToCoins.
    void TearDown() override { LocalDB::OnUIChanged.Remove(this); }
};

TEST_F(Ads, VideoBeforeTheFirstLoadIsNotAvailableThenPlaysOnceLoaded) {
    StartServer();
    OpenGameMenu();
    ASSERT_NE(Admob::Instance, nullptr);
    // Keeping a copy of the handle lets the test tell later whether Admob replaced the ad or
    // merely left it unloaded.
    const auto first = admob().rewardedAd;
    ASSERT_TRUE(first);
    // The load must still be pending here, otherwise the next call would play the video instead of
    // taking the not-available path.
    EXPECT_FALSE(first->IsLoaded());

    admob().UserChoseToWatchAd();
    EXPECT_TRUE(MessageShown(AdsNotAvailable())) << ::testing::PrintToString(Messages());
    EXPECT_NE(admob().rewardedAd, first) << "asking before the load starts another load";
    EXPECT_EQ(ads().ShowingVideo(), nullptr);

    ASSERT_TRUE(Until([&] { return Loaded(); }));
    EXPECT_TRUE(h.log().Contains("HandleRewardedAdLoaded event received"));
    EXPECT_EQ(admob().rewardedAd->unit().rewardAmount, 20);
    admob().UserChoseToWatchAd();
    h.Frame();
    ASSERT_NE(ads().ShowingVideo(), nullptr);
    EXPECT_TRUE(h.log().Contains("HandleRewardedAdOpening event received"));
}

TEST_F(Ads, AskingOfflineShowsTheConnectionMessageAndLeavesTheAdAlone) {
    StartServer();
    OpenGameMenu();
    ASSERT_TRUE(Until([&] { return Loaded(); }));
    // The ad is loaded before the connection is cut, so a missing video can only come from the
    // reachability check and not from an ad that was never ready.
    const auto loaded = admob().rewardedAd;
    engine::Reachability::Current().flightMode = true;
    admob().UserChoseToWatchAd();
    h.Frame();
    // Comparing the whole list also rules out a second message, such as the one for an ad that is
    // not available.
    EXPECT_EQ(Messages(), std::vector<std::string>{Error::ErrorDescription(Error::errors::ConnectionFailBefor)});
    EXPECT_EQ(admob().rewardedAd, loaded);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(ads().ShowingVideo(), nullptr);
}

TEST_F(Ads, AFullVideoPaysItsRewardUploadsAndCountsOnceInEachService) {
    StartServer();
    OpenGameMenu();
    const auto player = SignInOnServer();
    ASSERT_TRUE(Until([&] { return Loaded(); }));
    LocalDB::SetPlayerCoin("35");
    // Listening starts after the balance is set, so whatever setting 35 announces stays out of
    // coinNews.
    ListenToCoins();
    const auto shown = admob().rewardedAd;
    // The player's way: the navigator's watch button.
    navigator().AdmobCaller();
    h.Frame();
    ASSERT_EQ(ads().ShowingVideo(), shown.get());
    EXPECT_NE(admob().rewardedAd, shown) << "the next video loads while this one plays";

    // Together with the next step this brackets the end of the video: still unpaid after 14.5 s,
    // finished and paid by about 15.5 s. The reward is 20 coins, so 35 becomes 55.
    h.Seconds(14.5);
    EXPECT_EQ(LocalDB::PlayerCoin(), "35") << "no coins before the end";
    h.Seconds(1.0);
    EXPECT_EQ(ads().ShowingVideo(), nullptr);
    EXPECT_EQ(LocalDB::PlayerCoin(), "55");
    // The progress goes to the server with the new balance.
    EXPECT_TRUE(Until([&] { return ServerCoins(player) == 55; })) << ServerCoins(player);
    EXPECT_EQ(h.log().Count("MetrixTracher: videoClickSlug"), 1);
    EXPECT_EQ(h.log().Count("FirebaseNotificationController: ClickOnVideoAdd"), 1);
    // The reward's announcement, then the closing one with the same balance.
    EXPECT_EQ(coinNews, (std::vector<std::string>{"55", "55"}));
}

TEST_F(Ads, ClosingBeforeTheEndPaysNothingButAnnouncesTheBalance) {
    StartServer();
    OpenGameMenu();
    ASSERT_TRUE(Until([&] { return Loaded(); }));
    LocalDB::SetPlayerCoin("35");
    ListenToCoins();
    admob().UserChoseToWatchAd();
    // Three seconds is well short of the full length, which lies beyond 14.5 s, so CloseVideo ends
    // a video that has not earned its reward.
    h.Seconds(3.0);
    ASSERT_NE(ads().ShowingVideo(), nullptr);
    ads().CloseVideo();
    h.Frame();
    EXPECT_EQ(ads().ShowingVideo(), nullptr);
    EXPECT_EQ(LocalDB::PlayerCoin(), "35");
    // A single entry means that only closing announced the balance; a paid video gives two.
    EXPECT_EQ(coinNews, (std::vector<std::string>{"35"}));
    EXPECT_EQ(h.log().Count("MetrixTracher: videoClickSlug"), 0);
}

// A failed load or show is logged; no message, no video, no reward.
struct Failure {
    const char* what;
    // When false, StartServer is not called and the menu's first load ends in a network error.
    bool serverUp;
    bool failLoad;
    // Also selects the branch that asks for the video, since a show can fail only after a
    // successful load.
    bool failShow;
    // Includes the reason after the handler's name, because both load failures go through the same
    // handler and differ only in "network error" and "no fill".
    const char* logged;
};
const Failure kFailures[] = {
    {"server away", false, false, false, "HandleRewardedAdFailedToLoad event received with message: network error"},
    {"load switched to fail", true, true, false, "HandleRewardedAdFailedToLoad event received with message: no fill"},
    {"show switched to fail", true, false, true,
     "HandleRewardedAdFailedToShow event received with message: the video cannot be shown"},
};

class AdFailures : public Ads, public ::testing::WithParamInterface<Failure> {};

TEST_P(AdFailures, AreLoggedWithoutMessageOrReward) {
    const Failure& c = GetParam();
    if (c.serverUp) StartServer();
    // Both switches are set before the menu opens, because opening it already starts the first
    // load.
    ads().failLoad = c.failLoad;
    ads().failShow = c.failShow;
    OpenGameMenu();
    LocalDB::SetPlayerCoin("10");
    // Waits for either outcome, as the row with the failing show loads normally and the other two
    // do not.
    ASSERT_TRUE(Until([&] { return h.log().Contains("HandleRewardedAdLoaded") || h.log().Contains("FailedToLoad"); }));
    if (c.failShow) {
        ASSERT_TRUE(Loaded());
        admob().UserChoseToWatchAd();
        h.Frames(2);
        EXPECT_TRUE(Messages().empty());
    }
    EXPECT_TRUE(h.log().Contains(c.logged));
    // Longer than a full video, so one that had started unnoticed would have ended and paid by
    // now, raising the 10 coins.
    h.Seconds(16);
    EXPECT_EQ(ads().ShowingVideo(), nullptr);
    EXPECT_EQ(LocalDB::PlayerCoin(), "10");
}

// Tests are named by position, Case0 to Case2, because the descriptions contain spaces, which test
// names may not. Reordering kFailures therefore changes which case a name refers to.
INSTANTIATE_TEST_SUITE_P(Cases, AdFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Ads, TheBannerIsCreatedHiddenAndTheFirstShowShowsIt) {
    StartServer();
    OpenGameMenu();
    ASSERT_NE(AdmobBanner::Instance, nullptr);
    ASSERT_TRUE(AdmobBanner::Instance->bannerView);
    // The banner has to be loaded before the next check, so that an empty screen means hidden and
    // not merely unfinished.
    ASSERT_TRUE(Until([&] { return AdmobBanner::Instance->bannerView->isLoaded(); }));
    EXPECT_EQ(ads().ShownBanner(), nullptr) << "created hidden";
    EXPECT_EQ(AdmobBanner::Instance->bannerView->testDevice(), content->services.testDeviceId);
    // The standard 320 x 50 banner on a 1080-pixel-high screen.
    EXPECT_TRUE(h.log().Contains("Ad Height: 150, width: 960"));

    AdmobBanner::Instance->ShowBanner();
    EXPECT_EQ(ads().ShownBanner(), AdmobBanner::Instance->bannerView.get());
    AdmobBanner::Instance->HideBanner();
    EXPECT_EQ(ads().ShownBanner(), nullptr);
    // Shown once more so that DestroyBanner has a visible banner to take away; after HideBanner
    // alone the following check would pass without it.
    AdmobBanner::Instance->ShowBanner();
    AdmobBanner::Instance->DestroyBanner();
    EXPECT_EQ(ads().ShownBanner(), nullptr);
    EXPECT_TRUE(AdmobBanner::Instance->bannerView) << "the reference stays set";
}

TEST_F(Ads, ABannerThatFailedToLoadShowsNothing) {
    OpenGameMenu();  // no server
    // The failure must have arrived before ShowBanner is called, otherwise the empty result could
    // come from a load still under way.
    ASSERT_TRUE(Until([&] { return h.log().Contains("HandleFailedToReceiveAd event received"); }));
    AdmobBanner::Instance->ShowBanner();
    EXPECT_EQ(ads().ShownBanner(), nullptr);
}

TEST(AdReward, AmountsBecomeWholeCoins) {
    // Fractions are cut off, not rounded, so 12.9 gives 12. Zero is a valid amount, while a
    // negative one or one too large for a whole number gives an empty string instead of a coin
    // count.
    const std::pair<double, const char*> cases[] = {{20, "20"}, {0, "0"}, {12.9, "12"}, {-3, ""}, {1e300, ""}};
    for (const auto& [amount, coins] : cases) EXPECT_EQ(Admob::RewardCoins(amount), coins) << amount;
}

}  // namespace
