// UIManager: the back key, the 0.3 s refresh of the in-game display and the result panel.
#include "hud/ui_manager.h"

#include <cmath>
#include <optional>

#include "level/application_methods.h"
#include "hud/finish_panel.h"
#include "level/game_state.h"
#include "menus/back_key_ranks.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/int_parse.h"
#include "platform/input/input_owner.h"
#include "platform/input/keyboard.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "state/local_db.h"

UIManager* UIManager::Instance = nullptr;

namespace {

void Show(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

bool PanelActive(const panelNavigator& navigator, PanelsType kind) {
    const PanelID* panel = navigator.ReturnThisPanel(kind);
    return panel && panel->gameObject().activeInHierarchy();
}

// A stored time as a number of seconds; nullopt for a text that is no number.
std::optional<float> ParseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const float value = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
    GameState::OnLevelFinished.Add(this, &UIManager::LevelFinished);
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) {
        input->AddBackKeyClaim(this, back_key_rank::kDisplay, [this] { return isActiveAndEnabled(); });
        input->SetPlay(this, [] { return GameState::Instance && GameState::Instance->result() < 0; });
    }
}

void UIManager::Start() {
    // The level controller stored the targets while it was created.
    for (const BirdKind& bird : kBirdTable) TargetCounts[RowOf(bird)] = bird.Target();
    // The mission panel pauses the level shortly after it opens, until the player starts.
    if (panelLevelInfo) panelLevelInfo->SetActive(true);
}

void UIManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && AnswerBackKey()) return;
    const double now = engine::Time::time();
    if (now > static_cast<double>(delay) + kRefreshInterval) {
        Refresh();
        delay = static_cast<float>(now);
    }
}

bool UIManager::AnswerBackKey() {
    if (!navigator) return false;
    // The waiting indicator and an open message rank above the display: a press they take ends
    // this frame's work as the display's own panels do.
    engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene());
    if (input && !input->BackKeyGoesTo(this)) return input->BackKeyTaken();
    if (PanelActive(*navigator, PanelsType::ConfirmPanel)) {
        navigator->ShowPanelOverlay(PanelsType::ConfirmPanel);
        return true;
    }
    if (PanelActive(*navigator, PanelsType::ExitPanel)) {
        navigator->ShowPanelOverlay(PanelsType::ExitPanel);
        return true;
    }
    if (PanelActive(*navigator, PanelsType::FinishPanel)) {
        if (ApplicationMethods::Instance) ApplicationMethods::Instance->LoadThisLevel("Menu new");
        return false;
    }
    navigator->ShowPanelOverlay(PanelsType::ExitPanel);
    return false;
}

void UIManager::RefreshAmmo() {
    // The counts follow from the document's text alone: the same text shows the same counts,
    // without parsing it four times over.
    LocalDB::GunsInfoInto(&ammoRead_);
    if (ammoShown_ && ammoRead_ == ammoSource_) return;
    ammoSource_ = ammoRead_;
    ammoShown_ = true;
    Show(GunAmmu_Colt, std::to_string(LocalDB::ReturnCurrentGunAmmu(gunType::colt)));
    Show(GunAmmu_Shotgun, std::to_string(LocalDB::ReturnCurrentGunAmmu(gunType::shotgun)));
    Show(GunAmmu_Ak47, std::to_string(LocalDB::ReturnCurrentGunAmmu(gunType::ak47)));
    Show(GunAmmu_M4, std::to_string(LocalDB::ReturnCurrentGunAmmu(gunType::m4)));
}

void UIManager::Refresh() {
    for (const BirdKind& bird : kBirdTable) {
        Show(KillCounts[RowOf(bird)], bird.Killed() + " / " + TargetCounts[RowOf(bird)]);
    }

    RefreshAmmo();

    Show(HeaderScore, LocalDB::CurrentLevelScore());

    const std::string left = LocalDB::CurrentTime();
    if (TimeSlider) {
        // A level without a usable time limit shows an empty bar rather than a division by 0.
        const std::optional<float> current = ParseSeconds(left);
        const std::optional<float> limit = ParseSeconds(LocalDB::LevelTime());
        const bool usable = current && limit && *limit > 0.0f;
        TimeSlider->SetValueWithoutNotify(usable ? *current / *limit : 0.0f);
    }

    Show(TotalCoins, LocalDB::PlayerCoin());
    Show(CounterTXT, left);
}

void UIManager::LevelFinished(bool win) {
    if (Instance == this) ShowFinishUI(win);
}

void UIManager::ShowFinishUI(bool win) {
    shownResult = win ? 1 : 0;
    StopAllCoroutines();
    if (finishPanel) {
        finishPanel->SetInfo(win);
    } else {
        engine::Debug::LogWarning("UIManager: no result panel in this scene");
    }
}

void UIManager::OnDestroy() {
    GameState::OnLevelFinished.Remove(this, &UIManager::LevelFinished);
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) input->Remove(this);
    if (Instance == this) Instance = nullptr;
}
