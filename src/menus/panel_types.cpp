// Names of the panel kinds, as the log writes them.
#include "menus/panel_types.h"

// Translates panel kinds and navigation types to their names and back. The Name functions hold the
// texts, and the FromName functions search by calling them for each number, so both directions
// share one list. A new enumerator needs its case here, and one added after the last also needs
// the search's upper bound moved.
std::string_view Name(PanelsType value) {
    switch (value) {
        case PanelsType::none: return "none";
        case PanelsType::start: return "start";
        case PanelsType::topScore: return "topScore";
        case PanelsType::ConfirmPanel: return "ConfirmPanel";
        case PanelsType::ExitPanel: return "ExitPanel";
        case PanelsType::GroupSelectPanel: return "GroupSelectPanel";
        case PanelsType::LevelSelectPanel: return "LevelSelectPanel";
        case PanelsType::registerPanel: return "registerPanel";
        case PanelsType::LoginPanel: return "LoginPanel";
        case PanelsType::UpdatePanel: return "UpdatePanel";
        case PanelsType::LevelInfo: return "LevelInfo";
        case PanelsType::FinishPanel: return "FinishPanel";
        case PanelsType::ShowAds: return "ShowAds";
        case PanelsType::Guest: return "Guest";
        case PanelsType::UpdatePassword: return "UpdatePassword";
        case PanelsType::Account: return "Account";
    }
    return "";
}

std::string_view Name(PanelStateType value) {
    switch (value) {
        case PanelStateType::none: return "none";
        case PanelStateType::Overlay: return "Overlay";
        case PanelStateType::NotOverlay: return "NotOverlay";
        case PanelStateType::Freeze: return "Freeze";
    }
    return "";
}

std::optional<PanelsType> PanelsTypeFromName(std::string_view name) {
    // The bound is the last enumerator, so the search covers 0 to 16, with the gap at 5.
    for (int value = 0; value <= static_cast<int>(PanelsType::Account); ++value) {
        const auto kind = static_cast<PanelsType>(value);
        // Name gives "" for the unassigned 5. Without the first test an empty text would match it
        // and return a kind that does not exist.
        if (!Name(kind).empty() && Name(kind) == name) return kind;
    }
    return std::nullopt;
}

std::optional<PanelStateType> PanelStateTypeFromName(std::string_view name) {
    // The values 0 to 3 have no gap, so each has a name and an empty text matches none of them.
    for (int value = 0; value <= static_cast<int>(PanelStateType::Freeze); ++value) {
        const auto type = static_cast<PanelStateType>(value);
        if (Name(type) == name) return type;
    }
    return std::nullopt;
}
