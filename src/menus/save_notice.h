// SaveNotice: tells the player, on the message panel, what went wrong with the save: the first
// store write of the run that failed ("Your progress cannot be saved: the disk is full."), and
// a sign-in that had to be cleared because its token could no longer be read. Each is said once.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"

class ErrorPanel;

class SaveNotice : public engine::Component {
public:
    ErrorPanel* panel = nullptr;
    // True while the notice must wait (the level scene sets it: a level that could not start is
    // being left for the menu, whose panel tells it).
    std::function<bool()> holdBack;

    void Update() override;

    // The line shown for a failed write, from the store's reason.
    static std::string WriteFailureLine(const std::string& reason);
    static constexpr const char* kSignInAgain =
        "Your sign-in could not be read on this device. Please sign in again.";
};
