// The kinds of menu panels and how each takes part in navigation.
#pragma once

#include <optional>
#include <string_view>

enum class PanelsType {
    none = 0,
    start = 1,
    topScore = 2,
    ConfirmPanel = 3,
    ExitPanel = 4,
    // 5 is not assigned.
    GroupSelectPanel = 6,
    LevelSelectPanel = 7,
    registerPanel = 8,
    LoginPanel = 9,
    UpdatePanel = 10,
    LevelInfo = 11,
    FinishPanel = 12,
    ShowAds = 13,
    Guest = 14,
    UpdatePassword = 15,
    Account = 16,
};

enum class PanelStateType {
    none = 0,        // not recorded, not hidden by page changes
    Overlay = 1,     // shown over the page, toggled; the back key closes it first
    NotOverlay = 2,  // a page: showing one hides the others
    Freeze = 3,      // not recorded, not hidden by page changes; the back key never acts on it
};

// The value's name ("LevelSelectPanel"), or "" for a number outside the enumeration.
std::string_view Name(PanelsType value);
std::string_view Name(PanelStateType value);
// The value with exactly that name (case-sensitive).
std::optional<PanelsType> PanelsTypeFromName(std::string_view name);
std::optional<PanelStateType> PanelStateTypeFromName(std::string_view name);
