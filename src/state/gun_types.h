// The weapon kinds, their ownership states and the key names of the game's two local
// documents, with the name <-> value conversions the documents are written in.
#pragma once

#include <optional>
#include <string_view>

enum class gunType {
    none = -2,     // no weapon
    fireBTN = -1,  // the fire button (a weapon-button kind; never in the gun document)
    tirkaman = 0,  // the slingshot
    colt = 1,      // pistol
    shotgun = 2,
    ak47 = 3,
    m4 = 4,
};

enum class gunState {
    open = 0,          // owned: can be selected and used, ammunition can be bought
    locked = 1,        // not yet offered
    readyForShop = 2,  // offered for its price
};

// Key names of the local documents: a key's text is the value's name.
enum class StrKey {
    none = 0,
    AllGuns = 1,
    AllGroups = 2,
    type = 3,
    state = 4,
    defaultAmmo = 5,
    currentAmmo = 6,
    price = 7,
    GunUnlockGroup = 8,
    newAmmoPrice = 9,
};

// The value's name, or "" for a number outside the enumeration.
std::string_view Name(gunType value);
std::string_view Name(gunState value);
std::string_view Name(StrKey value);

// The value with exactly that name (case-sensitive); nullopt for any other text.
std::optional<gunType> gunTypeFromName(std::string_view name);
std::optional<gunState> gunStateFromName(std::string_view name);
std::optional<StrKey> StrKeyFromName(std::string_view name);
