// Admob: loading, showing and paying rewarded videos.
#include "services/admob.h"

#include <cmath>
#include <cstdio>

#include "menus/error_panel.h"
#include "menus/main_loading.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/reachability.h"
#include "platform/sdk/mobile_ads.h"
#include "menus/error.h"
#include "server/level_scores.h"
#include "services/firebase_notification_controller.h"
#include "services/metrix_tracher.h"
#include "state/local_db.h"

using engine::sdk::RewardedAd;

// Runs a rewarded video from request to payment. Start gives the ads service its server address
// and loads a first video; a request arriving through panelNavigator::OnAdmobCalled then shows
// that video, or starts another load if none is ready. The ad's events come back to the handlers
// here: opening starts the next load, an earned reward changes the coin balance before the score
// and analytics components are told, and closing writes the balance back. The steps share
// rewardedAd, which each load replaces.
Admob* Admob::Instance = nullptr;

// A second copy destroys its own object and neither subscribes nor takes over Instance, so one
// request never reaches two components.
void Admob::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    panelNavigator::OnAdmobCalled.Add(this, &Admob::UserChoseToWatchAd);
}

// A duplicate marked for destruction may still get this call, so it is turned away. The server
// address is set before Initialize and the first load, which follow it.
void Admob::Start() {
    if (Instance != this) return;
    engine::sdk::MobileAds& ads = engine::sdk::MobileAds::Current();
    ads.adServerUrl = adUnitUrl;
    ads.Initialize(applicationId);
    CreateAndLoadRewardedAd();
}

void Admob::OnDestroy() {
    if (Instance != this) return;
    // The event is static and outlives this component, so the subscription has to be taken back
    // here.
    panelNavigator::OnAdmobCalled.Remove(this, &Admob::UserChoseToWatchAd);
    if (rewardedAd) Unsubscribe(*rewardedAd);
    Instance = nullptr;
}

// Mirrors the six Add calls in CreateAndLoadRewardedAd; a handler added there needs its Remove
// here, or the ad could call into a destroyed component.
void Admob::Unsubscribe(RewardedAd& ad) {
    ad.OnAdLoaded.Remove(this, &Admob::HandleRewardedAdLoaded);
    ad.OnAdFailedToLoad.Remove(this, &Admob::HandleRewardedAdFailedToLoad);
    ad.OnAdOpening.Remove(this, &Admob::HandleRewardedAdOpening);
    ad.OnAdFailedToShow.Remove(this, &Admob::HandleRewardedAdFailedToShow);
    ad.OnUserEarnedReward.Remove(this, &Admob::HandleUserEarnedReward);
    ad.OnAdClosed.Remove(this, &Admob::HandleRewardedAdClosed);
}

void Admob::CreateAndLoadRewardedAd() {
    rewardedAd = RewardedAd::Create(rewardedUnitId);
    // Handlers go on before LoadAd, so a result that comes at once is not missed.
    rewardedAd->OnAdLoaded.Add(this, &Admob::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad.Add(this, &Admob::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening.Add(this, &Admob::HandleRewardedAdOpening);
    rewardedAd->OnAdFailedToShow.Add(this, &Admob::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward.Add(this, &Admob::HandleUserEarnedReward);
    rewardedAd->OnAdClosed.Add(this, &Admob::HandleRewardedAdClosed);
    rewardedAd->LoadAd(engine::sdk::AdRequest{});
}

void Admob::UserChoseToWatchAd() {
    if (MainLoading::Instance) MainLoading::Instance->ShowWaiting();
    const bool connected = InternetReachable();
    if (MainLoading::Instance) MainLoading::Instance->Hide();
    if (!connected) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::ConnectionFailBefor);
        return;
    }
    // A failed load is only logged, with no retry of its own. The retry is the load below, begun
    // when the player next asks; that request still ends in the error panel, and a later one can
    // show the video.
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    CreateAndLoadRewardedAd();
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::AdsNotAvailable);
}

std::string Admob::RewardCoins(double amount) {
    // NaN compares false with both limits, so only the isfinite test stops it. Exactly 1e9 still
    // passes; anything above gives the empty text.
    if (!std::isfinite(amount) || amount < 0 || amount > 1e9) return "";
    char text[32];
    // The floor comes first because "%.0f" rounds: 10.9 gives "10", where the format alone would
    // give "11". The largest amount has ten digits, well within the buffer.
    std::snprintf(text, sizeof text, "%.0f", std::floor(amount));
    return text;
}

void Admob::HandleRewardedAdLoaded() { engine::Debug::Log("HandleRewardedAdLoaded event received"); }

void Admob::HandleRewardedAdFailedToLoad(std::string message) {
    engine::Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void Admob::HandleRewardedAdOpening() {
    engine::Debug::Log("HandleRewardedAdOpening event received");
    // The next video loads while this one plays.
    CreateAndLoadRewardedAd();
}

void Admob::HandleRewardedAdFailedToShow(std::string message) {
    engine::Debug::Log("HandleRewardedAdFailedToShow event received with message: " + message);
}

void Admob::HandleUserEarnedReward(double amount, std::string type) {
    const std::string coins = RewardCoins(amount);
    engine::Debug::Log("HandleRewardUserEarnedReward event received for " + (coins.empty() ? "?" : coins) + " " + type);
    // Empty text means a refused amount, and neither the score nor the analytics calls run. An
    // amount of 0.4 is not refused: it becomes "0" and goes through all the steps below.
    if (coins.empty()) {
        engine::Debug::LogWarning("Admob: the reward amount is not a number of coins; nothing is paid");
        return;
    }
    LocalDB::ChangePlayerCoin(coins);
    if (LevelScores::Instance) LevelScores::Instance->CallSetScore(false);
    if (MetrixTracher::Instance) MetrixTracher::Instance->CallVideoClickSlugEvent();
    if (FirebaseNotificationController::Instance) FirebaseNotificationController::Instance->LogClickOnVideoAdd();
}

void Admob::HandleRewardedAdClosed() {
    engine::Debug::Log("HandleRewardedAdClosed event received");
    // Every coin display shows the balance again.
    LocalDB::SetPlayerCoin(LocalDB::PlayerCoin());
}

bool Admob::InternetReachable() const {
    // Our advertising server is the game's own: a server on this machine counts as reachable
    // even without a network.
    return engine::Reachability::Current().CanReach(adUnitUrl);
}
