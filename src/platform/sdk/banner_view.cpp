// BannerView: loading from the advertising server, showing and hiding, its size on screen.
#include "platform/sdk/banner_view.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/service_link.h"

namespace engine::sdk {

namespace {
// Keeps one banner's state and carries its ad from request to screen. The constructor registers
// the banner with MobileAds and the destructor takes it off again, which is how a delayed failure
// can tell whether the banner still exists. LoadAd either reports a local reason through that
// delayed path or posts a form, whose answer fills the unit and raises loaded or failed.
constexpr float kBannerWidth = 320.0f;
constexpr float kBannerHeight = 50.0f;
// Points to pixels: phones are about 360 points wide.
float PixelsPerPoint() { return std::max(1.0f, static_cast<float>(std::min(Screen::width(), Screen::height())) / 360.0f); }
}  // namespace

BannerView::BannerView(std::string unitId, AdSize /*size*/, AdPosition /*position*/) : unitId_(std::move(unitId)) {
    MobileAds::Current().Register(this);
}

BannerView::~BannerView() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // The pending answer's callback holds this banner's pointer, so it must be cancelled before
    // the banner goes.
    if (post_ != 0) {
        if (ServiceLink* link = engine->FindSystem<ServiceLink>()) link->Cancel(post_);
    }
    if (MobileAds* ads = engine->FindSystem<MobileAds>()) ads->Unregister(this);
}

// On a 1080 x 1920 screen the shorter side gives 1080 / 360 = 3 pixels per point, so the banner is
// 150 high and 960 wide. The scale never falls below 1.
float BannerView::GetHeightInPixels() const { return kBannerHeight * PixelsPerPoint(); }
float BannerView::GetWidthInPixels() const { return kBannerWidth * PixelsPerPoint(); }

// Only sets flags: the banner stays registered until its destructor runs, and later loads are
// refused.
void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

void BannerView::Tap() {
    if (!isShown()) return;
    OnAdOpening.Raise();
    OnAdLeavingApplication.Raise();
    OnAdClosed.Raise();
}

void BannerView::LoadAd(const AdRequest& request) {
    MobileAds& ads = MobileAds::Current();
    testDevice_ = request.testDevice;
    // One request at a time: a second call while an answer is pending changes only the stored test
    // device.
    if (post_ != 0 || destroyed_) return;
    std::string reason;
    if (!ads.initialized()) reason = "the advertising service is not initialised";
    else if (ads.failLoad) reason = "no fill (ads are switched to fail loading)";
    else if (ads.adServerUrl.empty()) reason = "no advertising server is set";
    if (!reason.empty()) {
        // Raised next frame, and only while this banner still exists.
        ads.Deliver([this, &ads, reason] {
            if (std::find(ads.banners_.begin(), ads.banners_.end(), this) != ads.banners_.end()) {
                OnAdFailedToLoad.Raise(reason);
            }
        });
        return;
    }
    std::string form = ServiceLink::Field("unit", unitId_) + "&" + ServiceLink::Field("kind", "banner") + "&" +
                       ServiceLink::Field("app", ads.applicationId());
    if (!request.testDevice.empty()) form += "&" + ServiceLink::Field("testDevice", request.testDevice);
    post_ = ServiceLink::Current().Post(ads.adServerUrl, form, [this](const LinkAnswer& answer) {
        // Cleared before any event is raised, so a handler may call LoadAd again at once.
        post_ = 0;
        if (answer.status == 0) return OnAdFailedToLoad.Raise("network error: " + answer.error);
        std::string error;
        std::optional<AdUnit> unit = ReadAdUnitAnswer(answer.body, &error);
        if (answer.status != 200 || !unit || unit->kind != "banner") {
            // A reason from the reader is kept; the status stands in when the body itself read
            // well, as with a 404 carrying a valid unit.
            if (error.empty()) error = "the ad server answered " + std::to_string(answer.status);
            return OnAdFailedToLoad.Raise(error);
        }
        unit_ = *unit;
        loaded_ = true;
        OnAdLoaded.Raise();
    });
}

}  // namespace engine::sdk
