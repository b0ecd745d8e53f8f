// A level scene for the birds' rules: the first-run values, the sound player, the level spine
// with one test level in every slot, and the real birds builder with the authored birds content,
// on a fresh store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "birds/award_macker.h"
#include "birds/birds_manager.h"
#include "birds/crow.h"
#include "birds/eagle.h"
#include "birds/particle_runner.h"
#include "birds/pigeon.h"
#include "birds/see_gull.h"
#include "level/game_state.h"
#include "hud/ui_manager.h"
#include "menus/audio_player.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "scenes/game_content.h"
#include "scenes/scene_parts.h"
#include "state/initializer.h"
#include "state/local_db.h"
#include "support/engine_fixture.h"
#include "support/temp_store.h"

namespace birds_test {

inline LevelDefinder Level(float seconds, std::vector<Birds> kinds, std::vector<AwardBoxType> awards = {}) {
    LevelDefinder level;
    level.time = seconds;
    for (Birds kind : kinds) level.targetBirds.push_back({kind, 1});
    level.defaultAwards = std::move(awards);
    return level;
}

struct BirdsSceneTest : ::testing::Test {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    GameContent content;
    // No kinds listed: the spawner stays idle and a test sets birds up itself.
    LevelDefinder level = Level(600.0f, {});

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadBirdsContent(std::filesystem::path(FF_CONTENT_DIR) / "birds.json", &content.birds, &error))
            << error;
        LocalDB::GroupNo("0");
        LocalDB::LevelNo("0");
        LocalDB::PlayerScore("0");
    }

    void StartLevel() {
        for (auto& group : content.levels.groups) group.assign(15, level);
        h.engine().RegisterScene("Main", [this](engine::Scene& s) {
            // The first-run values come first, as in the game.
            s.CreateObject("Initializer").AddComponent<Initializer>();
            s.CreateObject("Audio").AddComponent<AudioPlayer>();
            s.CreateObject("UI").AddComponent<UIManager>();
            SceneContext ctx{s, content};
            BuildLevelSpine(ctx);
            BuildMainBirds(ctx);
        });
        h.engine().RegisterScene("Menu new", [](engine::Scene& s) { s.CreateObject("Menu"); });
        h.engine().LoadScene("Main");
    }

    BirdsManager& manager() { return *BirdsManager::Instance; }

    template <class Bird>
    static std::vector<Bird*> Members(engine::GameObject* pool) {
        std::vector<Bird*> birds;
        for (engine::Transform* child : pool->transform().children()) birds.push_back(child->gameObject().GetComponent<Bird>());
        return birds;
    }
    std::vector<Pigeon*> pigeons() { return Members<Pigeon>(manager().AllPigeonParents); }
    std::vector<Crow*> crows() { return Members<Crow>(manager().AllCrowsParent); }
    std::vector<SeeGull*> gulls() { return Members<SeeGull>(manager().AllSeeGullParents); }
    std::vector<Eagle*> eagles() { return Members<Eagle>(manager().AllEagleParents); }

    // A thing that hurts birds: an object with a small collider and the given tag.
    engine::GameObject& Projectile(const std::string& tag, const engine::Vector3& at) {
        engine::GameObject& o = h.engine().activeScene()->CreateObject(tag);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>().radius = 0.1f;
        return o;
    }

    static int Stored(std::string (*read)()) { return std::stoi(read()); }
};

}  // namespace birds_test
