// MobileAds: initialisation, event delivery at the start of a frame, the video on screen.
#include "platform/sdk/mobile_ads.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/rewarded_ad.h"

namespace engine::sdk {

MobileAds& MobileAds::Current() { return Engine::Current().System<MobileAds>(); }

void MobileAds::Initialize(const std::string& applicationId) { applicationId_ = applicationId; }

void MobileAds::Deliver(std::function<void()> delivery) { deliveries_.push_back(std::move(delivery)); }

bool MobileAds::Play(std::shared_ptr<RewardedAd> ad) {
    // One video at a time fills the screen.
    if (showing_) return false;
    showing_ = std::move(ad);
    return true;
}

void MobileAds::CloseVideo() {
    if (!showing_) return;
    std::shared_ptr<RewardedAd> ad = std::move(showing_);
    Deliver([ad] { ad->OnAdClosed.Raise(); });
}

void MobileAds::Register(BannerView* banner) { banners_.push_back(banner); }

void MobileAds::Unregister(BannerView* banner) { std::erase(banners_, banner); }

BannerView* MobileAds::ShownBanner() const {
    for (BannerView* banner : banners_) {
        if (banner->isShown()) return banner;
    }
    return nullptr;
}

void MobileAds::OnFrameBegin() {
    if (showing_ && showing_->Advance(Time::unscaledDeltaTime())) {
        std::shared_ptr<RewardedAd> ad = std::move(showing_);
        const double amount = ad->unit().rewardAmount;
        const std::string type = ad->unit().rewardType;
        Deliver([ad, amount, type] {
            ad->OnUserEarnedReward.Raise(amount, type);
            ad->OnAdClosed.Raise();
        });
    }
    // Deliveries queued by these listeners wait for the next frame.
    std::vector<std::function<void()>> now;
    now.swap(deliveries_);
    for (auto& delivery : now) delivery();
}

}  // namespace engine::sdk
