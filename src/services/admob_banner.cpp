// AdmobBanner: creating, showing, hiding and destroying the banner.
#include "services/admob_banner.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/sdk/mobile_ads.h"

using engine::sdk::BannerView;

// Keeps the scene's banner: loads it hidden, then shows or hides it on request. Start fills in the
// server address if the ads service has none, initializes the service and creates the view. The
// other operations work on bannerView, which this component owns, and the view's events are only
// logged.
AdmobBanner* AdmobBanner::Instance = nullptr;

void AdmobBanner::Awake() {
    // The time scale is global, so a value left by an earlier scene would otherwise carry over
    // into this one.
    engine::Time::SetTimeScale(1.0f);
    if (!Instance) Instance = this;
}

void AdmobBanner::Start() {
    engine::sdk::MobileAds& ads = engine::sdk::MobileAds::Current();
    // An address already set is kept. Whichever of Admob and this component starts first, the
    // service has one before Initialize.
    if (ads.adServerUrl.empty()) ads.adServerUrl = adUnitUrl;
    ads.Initialize(applicationId);
    CreatAndLoadBannerAd();
}

void AdmobBanner::OnDestroy() {
    // The view's events are bound to this component, so the view goes first, while its handlers
    // still have a valid target.
    bannerView.reset();
    if (Instance == this) Instance = nullptr;
}

void AdmobBanner::CreatAndLoadBannerAd() {
    bannerView = std::make_unique<BannerView>(bannerUnitId, engine::sdk::AdSize::Banner, engine::sdk::AdPosition::Bottom);
    bannerView->OnAdLoaded.Add(this, &AdmobBanner::HandleAdLoaded);
    bannerView->OnAdFailedToLoad.Add(this, &AdmobBanner::HandleAdFailedToLoad);
    bannerView->OnAdOpening.Add(this, &AdmobBanner::HandleAdOpened);
    bannerView->OnAdClosed.Add(this, &AdmobBanner::HandleAdClosed);
    bannerView->OnAdLeavingApplication.Add(this, &AdmobBanner::HandleAdLeavingApplication);
    bannerView->LoadAd(engine::sdk::AdRequest{testDeviceId});
    // Hidden straight after the request, so the banner stays off the screen until ShowBanner asks
    // for it.
    bannerView->Hide();
}

void AdmobBanner::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdmobBanner::ShowBanner() {
    // The first call only creates the banner, hidden.
    if (!bannerView) {
        CreatAndLoadBannerAd();
        return;
    }
    bannerView->Show();
}

void AdmobBanner::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}

// Reads bannerView without a check: CreatAndLoadBannerAd stores the view before it subscribes this
// handler.
void AdmobBanner::HandleAdLoaded() {
    char line[96];
    std::snprintf(line, sizeof line, "Ad Height: %.0f, width: %.0f", bannerView->GetHeightInPixels(),
                  bannerView->GetWidthInPixels());
    engine::Debug::Log(line);
}

void AdmobBanner::HandleAdFailedToLoad(std::string message) {
    engine::Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobBanner::HandleAdOpened() { engine::Debug::Log("HandleAdOpened event received"); }

void AdmobBanner::HandleAdClosed() { engine::Debug::Log("HandleAdClosed event received"); }

void AdmobBanner::HandleAdLeavingApplication() { engine::Debug::Log("HandleAdLeavingApplication event received"); }
