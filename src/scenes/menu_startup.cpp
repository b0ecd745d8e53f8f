// The start of "Menu new": the first-run initialisation, then the components that live for the
// whole run (each later copy of them removes itself).
#include "level/application_methods.h"
#include "platform/core/game_object.h"
#include "scenes/first_run.h"
#include "scenes/scene_parts.h"
#include "server/level_scores.h"

void BuildMenuStartup(SceneContext& ctx) {
    // First of all: the first run writes the defaults every later component reads.
    BuildInitializer(ctx);
    ctx.scene.CreateObject("ApplicationMethods").AddComponent<ApplicationMethods>();
    ctx.scene.CreateObject("LevelScores").AddComponent<LevelScores>();
}
