// Finds the shown mission panel and taps its start button.
#include "game/mission_start.h"

#include "hud/panel_level_info.h"
#include "menus/error_panel.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"

namespace {

engine::GameObject* FindNamed(engine::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children()) {
        if (engine::GameObject* found = FindNamed(child->gameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace

bool PressMissionStartIfShown() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || engine::Time::timeScale() != 0.0f) return false;
    engine::EventSystem* events = engine::EventSystem::TryCurrent();
    if (!events || events->HasQueuedInput()) return false;
    // A message (a failed download at start, say) covers the mission: the player closes it first.
    if (ErrorPanel::Instance && ErrorPanel::Instance->IsErrorPanelActive()) {
        ErrorPanel::Instance->CloseErrorPanel();
        return true;
    }
    for (const auto& object : scene->objects()) {
        PanelLevelInfo* panel = object->GetComponent<PanelLevelInfo>();
        if (!panel || !panel->isActiveAndEnabled()) continue;
        engine::GameObject* start = FindNamed(panel->gameObject(), "StartButton");
        return start && events->Click(*start);
    }
    return false;
}
