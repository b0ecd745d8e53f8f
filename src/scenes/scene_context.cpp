// The builders' context, made from the content loaded at start.
#include "scenes/scene_context.h"

#include "scenes/game_content.h"

SceneContext::SceneContext(engine::Scene& sceneToBuild, const GameContent& loaded)
    : scene(sceneToBuild),
      content{loaded.levels, loaded.weapons, loaded.sounds, loaded.panels, loaded.birds, loaded.firearms,
              loaded.endpoints, loaded.services} {}
