// The level's music object.
#include "level/level_music.h"

#include "platform/core/game_object.h"
#include "platform/media/audio_source.h"
#include "menus/sound_catalog.h"
#include "scenes/scene_context.h"

// Creates the music object with a looping source that plays on awake. Without a loaded clip it
// adds nothing, so a lookup of "MainMusic" must allow for its absence.
void BuildLevelMusic(SceneContext& ctx) {
    if (!ctx.content.sounds.music) return;
    engine::GameObject& music = ctx.scene.CreateObject("MainMusic");
    engine::AudioSource& source = music.AddComponent<engine::AudioSource>();
    source.clip = ctx.content.sounds.music;
    source.loop = true;
    source.volume = kLevelMusicVolume;
    source.playOnAwake = true;
}
