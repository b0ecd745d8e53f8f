// The level's background music: a quiet loop that starts with the level scene and stops when
// its object ("MainMusic") is deactivated, as the result panel does. It plays through the
// master volume, so the sound switch silences it with the effects.
#pragma once

struct SceneContext;

// Sits well under the effects, which play at full volume.
inline constexpr float kLevelMusicVolume = 0.22f;

// Adds "MainMusic" to the level scene (before the result panel, which looks it up by name).
void BuildLevelMusic(SceneContext& ctx);
