// The sound switch.
#include "menus/setting_panel.h"

#include "platform/media/audio_system.h"
#include "platform/ui/image.h"
#include "state/local_db.h"

// Applies the stored sound choice to the master volume and picture; afterwards the volume itself
// is the state that the switch reads.
void SettingPanel::Start() {
    engine::AudioListener::SetVolume(static_cast<float>(LocalDB::GameSoundState()));
    ShowState(engine::AudioListener::volume() == 1.0f);
}

void SettingPanel::SetSoundState() {
    // Any volume other than exactly 1 counts as off, so 0.5 would switch to full sound.
    if (engine::AudioListener::volume() != 1.0f) {
        engine::AudioListener::SetVolume(1.0f);
        LocalDB::GameSoundState(1);
        ShowState(true);
    } else {
        engine::AudioListener::SetVolume(0.0f);
        LocalDB::GameSoundState(0);
        ShowState(false);
    }
}

void SettingPanel::ShowState(bool on) {
    if (soundImage) soundImage->sprite = on ? audioOn : audioOff;
}
