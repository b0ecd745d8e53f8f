// The authored content of the game, loaded once at start from content/ and read by the scene
// builders: level records, first-run weapon records, and each subsystem's own values.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "scenes/birds_content.h"
#include "scenes/firearm_catalog.h"
#include "scenes/level_catalog.h"
#include "scenes/panel_catalog.h"
#include "scenes/sound_catalog.h"
#include "scenes/weapon_catalog.h"

struct GameContent {
    LevelCatalog levels;
    WeaponCatalog weapons;
    SoundCatalog sounds;
    PanelCatalog panels;
    BirdsContent birds;
    FirearmCatalog firearms;
};

struct ContentLoad {
    std::optional<GameContent> content;
    std::string error;  // names the file and the field when content is missing
};

// Loads every content file of the folder; the first fault found stops the load.
ContentLoad LoadGameContent(const std::filesystem::path& folder);
