// The level scene's spine: the sixty level records, the scene manager that picks one, and the
// controller that plays it. The manager is created before the controller, which reads its pick.
#include "level/application_methods.h"
#include "level/game_state.h"
#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "platform/core/game_object.h"
#include "level/level_catalog.h"
#include "scenes/scene_parts.h"
#include "server/level_scores.h"

namespace {

void BuildGroup(engine::Scene& scene, engine::GameObject& parent, const std::vector<LevelDefinder>& levels,
                int group, std::array<LevelStruct*, 15>& slots) {
    for (size_t i = 0; i < slots.size() && i < levels.size(); ++i) {
        engine::GameObject& object =
            scene.CreateObject("Level " + std::to_string(group) + "-" + std::to_string(i), parent);
        LevelStruct& record = object.AddComponent<LevelStruct>();
        record.thisLevel = levels[i];
        slots[i] = &record;
    }
}

}  // namespace

void BuildLevelSpine(SceneContext& ctx) {
    engine::Scene& scene = ctx.scene;
    // The run-long components, so that the level scene also works as the first scene of a run;
    // coming from the menu, these copies remove themselves.
    scene.CreateObject("ApplicationMethods").AddComponent<ApplicationMethods>();
    scene.CreateObject("LevelScores").AddComponent<LevelScores>();

    engine::GameObject& levels = scene.CreateObject("Levels");
    engine::GameObject& managerObject = scene.CreateObject("SenceManager");
    SenceManager& manager = managerObject.AddComponent<SenceManager>();
    ctx.levels = &manager;
    const auto& groups = ctx.content.levels.groups;
    BuildGroup(scene, levels, groups[0], 0, manager.Group_0);
    BuildGroup(scene, levels, groups[1], 1, manager.Group_1);
    BuildGroup(scene, levels, groups[2], 2, manager.Group_2);
    BuildGroup(scene, levels, groups[3], 3, manager.Group_3);

    ctx.levelController = &scene.CreateObject("GameState").AddComponent<GameState>();
}
