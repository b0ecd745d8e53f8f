// ActiveFirstPanel: chooses the panel the menu opens on: the guest sign-in for a player who is
// not signed in, the level panel after a level play, otherwise the scene's start page.
#pragma once

#include "platform/core/component.h"

class ActiveFirstPanel : public engine::Component {
public:
    // Runs after the navigator and the update panel have registered themselves.
    void Awake() override;
};
