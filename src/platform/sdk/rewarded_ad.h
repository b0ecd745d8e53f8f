// RewardedAd: one rewarded video for an ad unit: load it, ask whether it is loaded, show it.
// Its six events: loaded, failed to load (the reason), opening, failed to show (the reason),
// user earned reward (amount, type) and closed. An ad that is showing keeps its events going
// to its listeners even after its owner has moved on to a newer ad.
#pragma once

#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ad_unit.h"

namespace engine::sdk {

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    static std::shared_ptr<RewardedAd> Create(const std::string& unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    StaticEvent<> OnAdLoaded;
    StaticEvent<std::string> OnAdFailedToLoad;
    StaticEvent<> OnAdOpening;
    StaticEvent<std::string> OnAdFailedToShow;
    StaticEvent<double, std::string> OnUserEarnedReward;
    StaticEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !shown_; }
    void Show();

    const std::string& unitId() const { return unitId_; }
    const AdUnit& unit() const { return unit_; }
    bool isLoading() const { return loading_; }
    // While showing: seconds left until the reward.
    double secondsLeft() const { return secondsLeft_; }

private:
    friend class MobileAds;
    explicit RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
    // A frame of the showing video; true when it has ended.
    bool Advance(double seconds);

    std::string unitId_;
    AdUnit unit_;
    unsigned long post_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool shown_ = false;  // a video is shown once
    double secondsLeft_ = 0;
};

}  // namespace engine::sdk
