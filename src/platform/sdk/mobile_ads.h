// MobileAds: the advertising service. It is initialised with the application identifier and
// asks our advertising server for each ad unit it loads, so an unreachable server means "failed
// to load", as with a real network. Every event reaches the game on the main thread at the
// start of a frame, never inside the call that caused it. A rewarded video plays as a house
// advertisement for its unit's length in frames (the window draws it with a countdown and a
// close button); at its end the reward is earned and the video closes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace engine::sdk {

class RewardedAd;
class BannerView;

class MobileAds : public EngineSystem {
public:
    static MobileAds& Current();

    void Initialize(const std::string& applicationId);
    bool initialized() const { return !applicationId_.empty(); }
    const std::string& applicationId() const { return applicationId_; }

    // Where ad units are asked for (our server's ad unit endpoint); set by the game.
    std::string adServerUrl;
    // Test switches: every load fails ("no fill"), or every show fails.
    bool failLoad = false;
    bool failShow = false;

    // The video on screen, or nullptr. The player's close button ends it early: no reward.
    RewardedAd* ShowingVideo() const { return showing_.get(); }
    void CloseVideo();
    // The banner that is loaded and shown, or nullptr (the window draws it at the bottom).
    BannerView* ShownBanner() const;

    void OnFrameBegin() override;

private:
    friend class RewardedAd;
    friend class BannerView;
    // Runs the delivery at the start of the next frame.
    void Deliver(std::function<void()> delivery);
    bool Play(std::shared_ptr<RewardedAd> ad);
    void Register(BannerView* banner);
    void Unregister(BannerView* banner);

    std::string applicationId_;
    std::vector<std::function<void()>> deliveries_;
    std::shared_ptr<RewardedAd> showing_;
    std::vector<BannerView*> banners_;
};

}  // namespace engine::sdk
