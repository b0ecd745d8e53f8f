// SettingPanel: the sound on/off switch. The choice is stored and takes effect through the
// master listening volume, which mutes or restores every sound of the game.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace engine {
class Image;
}

class SettingPanel : public engine::Component {
public:
    engine::Sprite audioOn;
    engine::Sprite audioOff;
    engine::Image* soundImage = nullptr;

    void Start() override;
    // Bound to the sound button: switches the sound.
    void SetSoundState();

private:
    void ShowState(bool on);
};
