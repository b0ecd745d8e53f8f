// The summary is read back from the store, so it shows exactly what the player would find.
#include "game/run_summary.h"

#include <nlohmann/json.hpp>

#include "kinds/bird_table.h"
#include "platform/core/scene.h"
#include "platform/core/engine.h"
#include "platform/data/int_parse.h"
#include "platform/sdk/firebase.h"
#include "platform/sdk/metrix.h"
#include "state/local_db.h"
#include "weapons/gun_manager.h"

namespace {

int Number(const std::string& text) { return engine::ParseInt(text).value_or(0); }

}  // namespace

std::string RunSummary(const std::string& result, unsigned long long frames) {
    nlohmann::ordered_json summary;
    summary["scene"] = engine::SceneManager::ActiveSceneName();
    summary["group"] = Number(LocalDB::GroupNo());
    summary["level"] = Number(LocalDB::LevelNo());
    summary["result"] = result;
    summary["levelScore"] = Number(LocalDB::CurrentLevelScore());
    summary["totalScore"] = Number(LocalDB::PlayerScore());
    summary["coins"] = Number(LocalDB::PlayerCoin());
    nlohmann::ordered_json killed = nlohmann::ordered_json::object();
    nlohmann::ordered_json targets = nlohmann::ordered_json::object();
    for (const BirdKind& bird : kBirdTable) {
        killed[bird.name] = Number(bird.Killed());
        targets[bird.name] = Number(bird.Target());
    }
    summary["killed"] = killed;
    summary["targets"] = targets;
    // Shots by weapon, for the weapons of the level scene (stones for the slingshot).
    nlohmann::ordered_json shots = nlohmann::ordered_json::object();
    if (GunManager* guns = GunManager::Instanse) {
        const std::vector<int> counts = guns->ShotsPerWeapon();
        for (size_t i = 0; i < counts.size() && i < guns->GuunList.size(); ++i) {
            shots[std::string(Name(guns->GuunList[i].myType))] = counts[i];
        }
    }
    summary["shots"] = shots;
    summary["frames"] = frames;
    summary["saved"] = LocalDB::GameSaved();
    summary["signedIn"] = LocalDB::IsLogin() == "1";
    // Analytics events of this run: by event name in the first service, by slug in the second.
    nlohmann::ordered_json named = nlohmann::ordered_json::object();
    nlohmann::ordered_json slugs = nlohmann::ordered_json::object();
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        if (auto* firebase = engine->FindSystem<engine::sdk::Firebase>()) {
            for (const auto& [name, count] : firebase->logged()) named[name] = count;
        }
        if (auto* metrix = engine->FindSystem<engine::sdk::Metrix>()) {
            for (const auto& [slug, count] : metrix->recorded()) slugs[slug] = count;
        }
    }
    summary["analytics"] = named;
    summary["analyticsSlugs"] = slugs;
    return summary.dump();
}
