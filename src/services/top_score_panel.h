// TopScorePanel: the leaderboard panel. Opening it uploads the player's progress (so the
// ranking can hold the latest score), records the leaderboard action in both analytics
// services and asks for page 1; the pages go ten players each, up to MaxPage; the banner shows
// while the panel is open and no covering panel is.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/net/http_form.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class MakeScroolView;

class TopScorePanel : public engine::Component {
public:
    engine::Text* PageTXT = nullptr;
    MakeScroolView* MakeScroolView_Username = nullptr;
    int MaxPage = 10;
    engine::GameObject* previousButton = nullptr;
    engine::GameObject* nextButton = nullptr;
    int pageId = 0;
    std::vector<engine::GameObject*> NativePanels;

    void OnEnable() override;
    void OnDisable() override;

    void NextPage();
    void BackPage();
    void HideBannerAds();
    void TopScoreCaller(int pageID);

    engine::Routine SetScoreBefore();
    engine::Routine TopScoreInvoker(engine::HttpForm form);

private:
    void ShowPage(const std::string& answer);
};
