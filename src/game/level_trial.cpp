// A level played by the bot from start to result.
#include "game/level_trial.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/player_bot.h"
#include "kinds/bird_table.h"
#include "level/game_state.h"
#include "platform/data/int_parse.h"
#include "state/local_db.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Game time after which a level that has not ended is given up (far beyond any level's clock).
constexpr double kGiveUpSeconds = 3600.0;

int Number(const std::string& text) { return engine::ParseInt(text).value_or(0); }

std::array<int, kBirdKinds> Targets() {
    std::array<int, kBirdKinds> targets{};
    for (const BirdKind& bird : kBirdTable) targets[RowOf(bird)] = Number(bird.Target());
    return targets;
}

std::array<int, kBirdKinds> Kills() {
    std::array<int, kBirdKinds> killed{};
    for (const BirdKind& bird : kBirdTable) killed[RowOf(bird)] = Number(bird.Killed());
    return killed;
}

// Every kind brought down to its target times the factor, and never below the target itself.
bool Reached(const std::array<int, kBirdKinds>& killed, const std::array<int, kBirdKinds>& targets, float factor) {
    for (size_t k = 0; k < targets.size(); ++k) {
        const int needed = std::max(targets[k], static_cast<int>(std::ceil(static_cast<float>(targets[k]) * factor)));
        if (killed[k] < needed) return false;
    }
    return true;
}

// Progress with only the chosen level open, as if the player had just reached it.
void OpenOnly(const LevelChoice& choice) {
    std::string doc = "{\"AllGroups\":[";
    for (int g = 0; g < 4; ++g) {
        doc += g ? ",[" : "[";
        for (int l = 0; l < 15; ++l) {
            doc += std::string(l ? "," : "") + (g == choice.group && l == choice.level ? "\"0\"" : "\"-1\"");
        }
        doc += "]";
    }
    LocalDB::GroupsLevelInfo(doc + "]}");
}

}  // namespace

LevelTrialResult PlayLevelTrial(const LevelTrial& trial, const std::filesystem::path& dataFolder,
                                unsigned long long seed) {
    LevelTrialResult result;
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
    std::unique_ptr<GameSession> session = GameSession::Start(
        SessionSettings{dataFolder.string(), seed, FF_CONTENT_DIR, trial.serverUrl}, &result.error);
    if (!session) return result;
    engine::Engine& engine = session->engine();
    PlayerBot::Attach(engine, trial.skill);
    engine.Step(kFrame);  // the menu's first frame writes the first-run defaults
    OpenOnly(trial.level);
    if (!session->EnterLevel(trial.level, &result.error)) return result;

    while (engine.time() < kGiveUpSeconds) {
        engine.Step(kFrame);
        const GameState* state = GameState::Instance;
        if (!state) continue;
        if (state->result() >= 0) {
            result.finished = true;
            result.won = state->result() == 1;
            break;
        }
        if (trial.stopWhenKillsReach > 0.0f && Reached(Kills(), Targets(), trial.stopWhenKillsReach)) {
            result.finished = result.won = result.stoppedEarly = true;
            break;
        }
    }
    if (!result.finished) result.error = "the level did not end";
    result.targets = Targets();
    result.killed = Kills();
    session->Close();
    std::filesystem::remove_all(dataFolder, ignored);
    return result;
}
