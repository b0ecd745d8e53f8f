// The authored content of the game, loaded once at start from content/ and read by the scene
// builders: level records, first-run weapon records, and each subsystem's own values.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "birds/birds_content.h"
#include "weapons/firearm_catalog.h"
#include "level/level_catalog.h"
#include "menus/panel_catalog.h"
#include "menus/sound_catalog.h"
#include "server/endpoint_catalog.h"
#include "services/services_content.h"
#include "weapons/weapon_catalog.h"

struct GameContent {
    LevelCatalog levels;
    WeaponCatalog weapons;
    SoundCatalog sounds;
    PanelCatalog panels;
    BirdsContent birds;
    FirearmCatalog firearms;
    ServicesContent services;
    EndpointCatalog endpoints;
    // The fixed web pages are the game server's own unless panels.json names another site.
    bool webSiteFollowsServer = false;
};

struct ContentLoad {
    std::optional<GameContent> content;
    std::string error;  // names the file and the field when content is missing
};

// Loads every content file of the folder; the first fault found stops the load.
ContentLoad LoadGameContent(const std::filesystem::path& folder);

// Points the game at another game server (the command line's --server); the web site follows
// it unless the content names its own.
void UseServerAddress(GameContent& content, const std::string& baseUrl);
