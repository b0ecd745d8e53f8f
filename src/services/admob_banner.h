// AdmobBanner: the one banner at the bottom of the screen, created hidden on the scene's first
// frame; the leaderboard shows and hides it. It lives with its scene.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/sdk/banner_view.h"

class AdmobBanner : public engine::Component {
public:
    static AdmobBanner* Instance;

    // The banner; none until the first creation.
    std::unique_ptr<engine::sdk::BannerView> bannerView;

    // Settings, from content/services.json and the endpoint table.
    std::string applicationId;
    std::string bannerUnitId;
    std::string testDeviceId;
    std::string adUnitUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void CreatAndLoadBannerAd();

private:
    void HandleAdLoaded();
    void HandleAdFailedToLoad(std::string message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
};
