// The start of "Menu new", after the first-run initialisation: the components that live for the
// whole run (each later copy of them removes itself).
#include "level/application_methods.h"
#include "platform/core/game_object.h"
#include "scenes/scene_parts.h"
#include "server/level_scores.h"

void BuildMenuStartup(SceneContext& ctx) {
    ctx.scene.CreateObject("ApplicationMethods").AddComponent<ApplicationMethods>();
    ctx.scene.CreateObject("LevelScores").AddComponent<LevelScores>();
}
