// The game's sound list (content/sounds.json): one short synthesis description per sound
// effect, in the order of the sound numbers, and the level's music loop; the clips are made
// once when it is loaded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio_clip.h"

struct SoundCatalog {
    // Index = sound number.
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    // The level's background music, played as a loop.
    std::shared_ptr<const engine::AudioClip> music;
};

// The game plays numbers 0 to 16, so the list holds at least 17 sounds.
inline constexpr size_t kMinimumSoundCount = 17;

// False with the file and the field named in *error when the file is missing or malformed.
bool LoadSoundCatalog(const std::filesystem::path& file, SoundCatalog* out, std::string* error);
