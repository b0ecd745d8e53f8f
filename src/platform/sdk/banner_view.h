// BannerView: a banner of the standard size (320 x 50 points) at the bottom of the screen. Its
// five events: loaded, failed to load (the reason), opening, closed, leaving the application.
// A banner is visible from its creation until hidden; the window draws it while it is loaded,
// visible and not destroyed.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/sdk/ad_unit.h"

namespace engine::sdk {

enum class AdSize { Banner };
enum class AdPosition { Bottom };

class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    StaticEvent<> OnAdLoaded;
    StaticEvent<std::string> OnAdFailedToLoad;
    StaticEvent<> OnAdOpening;
    StaticEvent<> OnAdClosed;
    StaticEvent<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    void Destroy();

    // Pixels on this screen: the standard size scaled to the screen's width.
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool isDestroyed() const { return destroyed_; }
    bool isShown() const { return loaded_ && visible_ && !destroyed_; }
    const AdUnit& unit() const { return unit_; }
    const std::string& testDevice() const { return testDevice_; }

    // The player tapped the banner: it opens, the player leaves for the advertised page and
    // comes back, and it closes.
    void Tap();

private:
    std::string unitId_;
    AdUnit unit_;
    std::string testDevice_;
    unsigned long post_ = 0;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
};

}  // namespace engine::sdk
