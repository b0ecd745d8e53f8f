// UIManager: the in-game display of the level scene. It shows kills against targets, the
// firearms' ammunition, the level score, the coins and the time left, refreshed from the store
// every 0.3 s of game time; it answers the back key during a level and opens the result panel
// when the level ends. It claims the back key from the scene's input owner while it is active,
// and tells the owner that play wants the pointer while the level runs.
#pragma once

#include <array>
#include <string>

#include "kinds/bird_table.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}
class FinishPanel;
class panelNavigator;

class UIManager : public engine::Component {
public:
    static UIManager* Instance;
    static constexpr float kRefreshInterval = 0.3f;

    // Kills against the target of each kind, in the bird table's order.
    std::array<engine::Text*, kBirdKinds> KillCounts{};
    // The slingshot's ammunition text; the refresh leaves it alone.
    engine::Text* GunAmmu_Tirkaman = nullptr;
    engine::Text* GunAmmu_Colt = nullptr;
    engine::Text* GunAmmu_Shotgun = nullptr;
    engine::Text* GunAmmu_Ak47 = nullptr;
    engine::Text* GunAmmu_M4 = nullptr;
    engine::Text* HeaderScore = nullptr;
    engine::Text* TotalCoins = nullptr;
    // Fraction of the level's time left, 0 to 1.
    engine::Slider* TimeSlider = nullptr;
    FinishPanel* finishPanel = nullptr;
    // The scene's panel navigator, whose confirmation, exit and result panels the back key acts on.
    panelNavigator* navigator = nullptr;
    // The mission panel, opened on the first frame.
    engine::GameObject* panelLevelInfo = nullptr;
    // Seconds left.
    engine::Text* CounterTXT = nullptr;
    // Game time of the last refresh.
    float delay = 0.0f;
    // The targets as stored, read on the first frame, in the bird table's order.
    std::array<std::string, kBirdKinds> TargetCounts;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Text* CountOf(EntityType kind) const {
        const BirdKind* bird = BirdOf(kind);
        return bird ? KillCounts[RowOf(*bird)] : nullptr;
    }

    // Opens the result panel for a won or lost level.
    void ShowFinishUI(bool win);

    // The result last shown, for the headless game's summary: -1 none, 0 lost, 1 won.
    int shownResult = -1;

private:
    // True when the back key's press was used up by closing a panel.
    bool AnswerBackKey();
    void LevelFinished(bool win);
    void Refresh();
    void RefreshAmmo();

    // The gun document's text the ammunition shown was worked out from: each refresh reads the
    // document afresh and works the four counts out again only when its text has changed.
    std::string ammoSource_;
    std::string ammoRead_;  // the document as read by this refresh; kept for its capacity
    bool ammoShown_ = false;
};
