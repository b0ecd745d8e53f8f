// The summary is read back from the store, so it shows exactly what the player would find.
#include "run_summary.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"
#include "platform/data/int_parse.h"
#include "state/local_db.h"

namespace {

// Builds a run's report as JSON from the active scene's name, the caller's result and frame count,
// and counters that LocalDB supplies as text. Text that does not parse as an integer counts as 0,
// so every key is present in each report.
int Number(const std::string& text) { return engine::ParseInt(text).value_or(0); }

}  // namespace

// RunHeadless calls this before it closes the session.
std::string RunSummary(const std::string& result, unsigned long long frames) {
    // The ordered variant keeps keys in the order they are assigned below, which is therefore the
    // order of the output.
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
    summary["frames"] = frames;
    // Without an indent argument dump() puts everything on one line.
    return summary.dump();
}
