// RewardedAd: loading from the advertising server, showing, and the video's frames.
#include "platform/sdk/rewarded_ad.h"

#include "platform/core/engine.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/service_link.h"

namespace engine::sdk {

// Takes one video from request to end, with loading_, loaded_ and shown_ marking how far it has
// come. LoadAd must succeed before Show, which gives the ad to MobileAds; that calls Advance each
// frame until the time runs out. Refusals found before a request or a showing are queued through
// MobileAds, while the server's answer raises its event directly.
std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(unitId));
}

RewardedAd::~RewardedAd() {
    if (post_ != 0) {
        if (Engine* engine = Engine::TryCurrent()) {
            if (ServiceLink* link = engine->FindSystem<ServiceLink>()) link->Cancel(post_);
        }
    }
}

void RewardedAd::LoadAd(const AdRequest& request) {
    MobileAds& ads = MobileAds::Current();
    // This needs the object to be owned by a shared_ptr, which the private constructor and Create
    // ensure.
    std::shared_ptr<RewardedAd> self = shared_from_this();
    // A repeated call raises no event. loaded_ stays true after the showing, so another video
    // needs a new RewardedAd.
    if (loading_ || loaded_) return;
    auto fail = [&ads, self](std::string reason) {
        // The queued delivery holds the ad, so it lives until its listeners have been told.
        ads.Deliver([self, reason] { self->OnAdFailedToLoad.Raise(reason); });
    };
    if (!ads.initialized()) return fail("the advertising service is not initialised");
    if (ads.failLoad) return fail("no fill (ads are switched to fail loading)");
    if (ads.adServerUrl.empty()) return fail("no advertising server is set");
    loading_ = true;
    std::string form = ServiceLink::Field("unit", unitId_) + "&" + ServiceLink::Field("kind", "rewarded") + "&" +
                       ServiceLink::Field("app", ads.applicationId());
    if (!request.testDevice.empty()) form += "&" + ServiceLink::Field("testDevice", request.testDevice);
    // A weak pointer lets the owner drop the ad while it loads; the destructor then cancels the
    // request.
    std::weak_ptr<RewardedAd> weak = self;
    post_ = ServiceLink::Current().Post(ads.adServerUrl, form, [weak](const LinkAnswer& answer) {
        std::shared_ptr<RewardedAd> ad = weak.lock();
        if (!ad) return;
        ad->post_ = 0;
        // Both marks are cleared before an event is raised, so a failure listener can call LoadAd
        // again at once.
        ad->loading_ = false;
        if (answer.status == 0) return ad->OnAdFailedToLoad.Raise("network error: " + answer.error);
        std::string error;
        std::optional<AdUnit> unit = ReadAdUnitAnswer(answer.body, &error);
        if (answer.status != 200 || !unit || unit->kind != "rewarded") {
            // A readable unit of another kind leaves error empty, so even status 200 is reported
            // this way.
            if (error.empty()) error = "the ad server answered " + std::to_string(answer.status);
            return ad->OnAdFailedToLoad.Raise(error);
        }
        ad->unit_ = *unit;
        ad->loaded_ = true;
        ad->OnAdLoaded.Raise();
    });
}

void RewardedAd::Show() {
    MobileAds& ads = MobileAds::Current();
    std::shared_ptr<RewardedAd> self = shared_from_this();
    std::string reason;
    if (!IsLoaded()) reason = shown_ ? "the ad has been shown already" : "the ad is not loaded";
    else if (ads.failShow) reason = "the video cannot be shown (ads are switched to fail showing)";
    else if (ads.ShowingVideo()) reason = "another video is showing";
    if (!reason.empty()) {
        ads.Deliver([self, reason] { self->OnAdFailedToShow.Raise(reason); });
        return;
    }
    shown_ = true;
    secondsLeft_ = unit_.seconds;
    // Play refuses only while a video is showing, which was ruled out above.
    ads.Play(self);
    // Queued now, so opening comes before the reward and closing even if the video ends on the
    // next frame.
    ads.Deliver([self] { self->OnAdOpening.Raise(); });
}

bool RewardedAd::Advance(double seconds) {
    secondsLeft_ -= seconds;
    // Repeated subtraction can leave a tiny remainder instead of zero; the tolerance avoids an
    // extra frame.
    if (secondsLeft_ > 1e-9) return false;
    secondsLeft_ = 0;
    return true;
}

}  // namespace engine::sdk
