// The save's problems on the message panel.
#include "menus/save_notice.h"

#include <vector>

#include "menus/error_panel.h"
#include "platform/store/player_prefs.h"
#include "state/initializer.h"

// Gathers the pending save problems each frame and shows them together in one call, because a
// second call could replace the first message.
std::string SaveNotice::WriteFailureLine(const std::string& reason) {
    return "Your progress cannot be saved: " + reason + ".";
}

void SaveNotice::Update() {
    if (!panel) return;
    // Waiting comes before anything is taken or cleared, so a held-back notice is still there
    // later.
    if (holdBack && holdBack()) return;
    std::vector<std::string> lines;
    if (Initializer::Instance && Initializer::Instance->SignInForgotten) {
        // Cleared at once, so the next frame does not repeat the line.
        Initializer::Instance->SignInForgotten = false;
        lines.emplace_back(kSignInAgain);
    }
    if (std::optional<std::string> reason = engine::PlayerPrefs::TakeWriteFailureNotice()) {
        lines.push_back(WriteFailureLine(*reason));
    }
    if (!lines.empty()) panel->ShowTheseErrors(lines);
}
