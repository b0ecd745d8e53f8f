// The save's problems on the message panel.
#include "menus/save_notice.h"

#include <vector>

#include "level/game_state.h"
#include "menus/error_panel.h"
#include "platform/store/player_prefs.h"
#include "state/initializer.h"

std::string SaveNotice::WriteFailureLine(const std::string& reason) {
    return "Your progress cannot be saved: " + reason + ".";
}

void SaveNotice::Update() {
    if (!panel) return;
    // A level that could not start is being left for the menu: the menu's panel tells it.
    if (GameState::Instance && GameState::Instance->result() == GameState::kNotStarted) return;
    std::vector<std::string> lines;
    if (Initializer::Instance && Initializer::Instance->SignInForgotten) {
        Initializer::Instance->SignInForgotten = false;
        lines.emplace_back(kSignInAgain);
    }
    if (std::optional<std::string> reason = engine::PlayerPrefs::TakeWriteFailureNotice()) {
        lines.push_back(WriteFailureLine(*reason));
    }
    if (!lines.empty()) panel->ShowTheseErrors(lines);
}
