// UIType: the kinds of change announced through LocalDB::OnUIChanged, which also name what a
// bound text shows.
#pragma once

#include <optional>
#include <string_view>

enum class UIType {
    none = 0,
    playerCoin = 1,   // the coin balance changed; payload: the balance now stored
    playerScore = 2,  // a score changed; payload: the total or level score now stored
    GunBtn = 3,       // a weapon's state changed; payload ""
    GunAmmu = 4,      // a bound ammunition text; never announced
    BuyAmmoBtn = 5,   // a bound ammunition purchase button; never announced
};

// The value's name ("playerCoin"), or "" for a number outside the enumeration.
std::string_view Name(UIType value);
// The value with exactly that name (case-sensitive).
std::optional<UIType> UITypeFromName(std::string_view name);
