// The panels of both scenes (content/panels.json): for each scene the registry in order, each
// panel's kind, how it takes part in navigation, the panel the back key returns to from it and
// whether it is shown when the scene opens; and the game's web site for the menus' links.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "menus/panel_types.h"

struct PanelEntry {
    PanelsType kind = PanelsType::none;
    PanelStateType type = PanelStateType::none;
    PanelsType previous = PanelsType::none;
    bool shown = false;
};

struct PanelCatalog {
    std::string webSite;  // scheme and host, no trailing '/'
    std::vector<PanelEntry> menu;  // "Menu new"
    std::vector<PanelEntry> main;  // "Main"
};

// The kinds that the code of each scene opens, which its registry must hold.
const std::vector<PanelsType>& MenuPanelKinds();
const std::vector<PanelsType>& MainPanelKinds();

// False with the file and the field named in *error when the file is missing or malformed.
bool LoadPanelCatalog(const std::filesystem::path& file, PanelCatalog* out, std::string* error);
