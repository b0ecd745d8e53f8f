// Registers the two scenes; each is built by its subsystems' builders in a fixed order.
#include "accounts/account_panels.h"
#include "selection/selection_builder.h"
#include "platform/core/engine.h"
#include "birds/target_arrow.h"
#include "level/level_music.h"
#include "scenes/game_content.h"
#include "weapons/first_run.h"
#include "weapons/menu_weapons.h"
#include "scenes/scene_parts.h"
#include "services/leaderboard_builder.h"
#include "services/services_builder.h"

void RegisterGameScenes(const GameContent& content) {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterScene("Menu new", [&content](engine::Scene& scene) {
        SceneContext ctx{scene, content};
        // First of all: the first run writes the defaults every later component reads.
        BuildInitializer(ctx);
        BuildMenuStartup(ctx);
        BuildMenuServices(ctx);
        BuildMenuUi(ctx);
        BuildMenuAccounts(ctx);
        BuildMenuLeaderboard(ctx);
        BuildMenuServer(ctx);
        BuildMenuWeapons(ctx);
        BuildMenuSelection(ctx);
    });
    engine.RegisterScene("Main", [&content](engine::Scene& scene) {
        SceneContext ctx{scene, content};
        BuildMainUiRoot(ctx);
        BuildMainArView(ctx);
        BuildLevelSpine(ctx);
        BuildMainWeapons(ctx);
        BuildMainBirds(ctx);
        BuildLevelMusic(ctx);
        BuildMainHud(ctx);
        BuildTargetArrow(ctx);
        BuildMainServer(ctx);
    });
}
