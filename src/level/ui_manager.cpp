// UIManager: registration and the result panel.
#include "level/ui_manager.h"

#include "platform/core/log.h"

// Registers the scene's display and records the last result as 1 or 0, which also goes to the log.
// Destroying an older instance leaves a newer registration alone.
UIManager* UIManager::Instance = nullptr;

void UIManager::Awake() { Instance = this; }

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::ShowFinishUI(bool win) {
    shownResult = win ? 1 : 0;
    engine::Debug::Log(std::string("UIManager.ShowFinishUI: ") + (win ? "won" : "lost"));
}
