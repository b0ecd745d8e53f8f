// Admob: rewarded videos for coins. One instance lives for the whole run. The player asks for a
// video through the navigator; a video that earns its reward adds the reward's coins, sends the
// progress to the server and is counted by both analytics services.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/sdk/rewarded_ad.h"

class Admob : public engine::Component {
public:
    static Admob* Instance;

    // The ad currently loaded or loading; replaced by every new load.
    std::shared_ptr<engine::sdk::RewardedAd> rewardedAd;

    // Settings, from content/services.json and the endpoint table.
    std::string applicationId;
    std::string rewardedUnitId;
    std::string adUnitUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UserChoseToWatchAd();
    void CreateAndLoadRewardedAd();

    // The coins a reward amount gives, as the coin text: whole coins, fractions dropped;
    // nothing for an amount that is not a finite number of 0 or more.
    static std::string RewardCoins(double amount);

private:
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(std::string message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(std::string message);
    void HandleUserEarnedReward(double amount, std::string type);
    void HandleRewardedAdClosed();
    void Unsubscribe(engine::sdk::RewardedAd& ad);
    // Whether the device reaches the network through its carrier or a local network.
    bool InternetReachable() const;
};
