// A small level scene for the level controller's rules: a sound player, the result display, one
// authored level per group slot that a test fills in, the scene manager and the controller,
// built in the order the real level scene uses, on a fresh store.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "level/application_methods.h"
#include "level/game_state.h"
#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "hud/ui_manager.h"
#include "menus/audio_player.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/store/player_prefs.h"
#include "state/local_db.h"
#include "support/engine_fixture.h"
#include "support/temp_store.h"

namespace testing_support {

// A level of the given time with the given targets.
inline LevelDefinder MakeLevel(float seconds, std::vector<BirdClass> targets) {
    LevelDefinder level;
    level.time = seconds;
    level.targetBirds = std::move(targets);
    return level;
}

struct LevelSceneTest : ::testing::Test {
    TempStore store;
    EngineHarness h;
    LevelDefinder level = MakeLevel(60.0f, {{Birds::pigeon, 2}});
    std::array<engine::GameObject*, 4> icons{};

    // First-run progress document and a selection of group 0, level 0.
    void SetUp() override {
        LocalDB::GroupsLevelInfo(
            R"({"AllGroups":[["0","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
            R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
            R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
            R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"]]})");
        LocalDB::GroupNo("0");
        LocalDB::LevelNo("0");
        LocalDB::PlayerScore("0");
    }

    // Builds and starts the scene with `level` in every slot.
    void StartLevel() {
        h.engine().RegisterScene("Main", [this](engine::Scene& s) {
            s.CreateObject("Audio").AddComponent<AudioPlayer>();
            s.CreateObject("UI").AddComponent<UIManager>();
            s.CreateObject("ApplicationMethods").AddComponent<ApplicationMethods>();
            SenceManager& manager = s.CreateObject("SenceManager").AddComponent<SenceManager>();
            for (auto* group : {&manager.Group_0, &manager.Group_1, &manager.Group_2, &manager.Group_3}) {
                for (size_t i = 0; i < group->size(); ++i) {
                    LevelStruct& record = s.CreateObject("Level").AddComponent<LevelStruct>();
                    record.thisLevel = level;
                    record.thisLevel.level = static_cast<int>(i);
                    (*group)[i] = &record;
                }
            }
            GameState& state = s.CreateObject("GameState").AddComponent<GameState>();
            const char* names[] = {"PigeonIcon", "CrowIcon", "SeagullIcon", "EagleIcon"};
            for (size_t i = 0; i < icons.size(); ++i) icons[i] = &s.CreateObject(names[i]);
            // In the bird table's order: pigeon, crow, seagull, eagle.
            for (size_t i = 0; i < icons.size(); ++i) state.targetEntries[i] = icons[i];
        });
        h.engine().RegisterScene("Menu new", [](engine::Scene& s) { s.CreateObject("Menu"); });
        h.engine().LoadScene("Main");
    }

    GameState& state() { return *GameState::Instance; }
};

}  // namespace testing_support
