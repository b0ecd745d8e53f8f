// GraphicBank: the two shared pictures of the buy-ammunition buttons, one holder for the whole
// run (a later copy removes itself).
#pragma once

#include "platform/core/component.h"
#include "platform/ui/sprite.h"

class GraphicBank : public engine::Component {
public:
    static GraphicBank* Instance;

    engine::Sprite LockAmmoButtonImage;    // the coins do not cover the price
    engine::Sprite ActiveAmmoButtonImage;  // they do

    void Start() override;
    void OnDestroy() override;
};
