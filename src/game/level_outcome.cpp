// The level's result and the opening of levels, read from the level controller and the store.
#include "game/level_outcome.h"

#include "level/game_state.h"
#include "state/local_db.h"

int LevelOutcome() { return GameState::Instance ? GameState::Instance->result() : -1; }

bool OpenLevelsBefore(const LevelChoice& choice) {
    for (int g = 0; g <= choice.group; ++g) {
        for (int l = 0; l < 15 && (g < choice.group || l < choice.level); ++l) {
            if (LocalDB::ReturnLevelState(g, l) == 0) LocalDB::SetLevelScore(g, l, "1");
        }
    }
    return LocalDB::ReturnLevelState(choice.group, choice.level) == 0;
}
