// The summary is read back from the store, so it shows exactly what the player would find.
#include "game/run_summary.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"
#include "platform/data/int_parse.h"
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
    summary["killed"] = {{"pigeon", Number(LocalDB::KilledPigeon())},
                         {"crow", Number(LocalDB::KilledCrow())},
                         {"seagull", Number(LocalDB::KilledSeeGull())},
                         {"eagle", Number(LocalDB::KilledEagles())}};
    summary["targets"] = {{"pigeon", Number(LocalDB::LevelTargetPigeons())},
                          {"crow", Number(LocalDB::LevelTargetCrow())},
                          {"seagull", Number(LocalDB::LevelTargetSeagull())},
                          {"eagle", Number(LocalDB::LevelTargetEagles())}};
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
    return summary.dump();
}
