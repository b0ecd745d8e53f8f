// Names of the state enumerations, as the documents and bound texts write them.
#include <array>
#include <utility>

#include "state/gun_types.h"
#include "state/ui_type.h"

namespace {

// Converts the state enumerations to text and back through one constant table for each, so both
// directions read the same rows and cannot disagree. The Name overloads search by value through
// NameIn, and the FromName functions search by text through ValueIn. N must equal the number of
// rows: too many rows do not compile, while too few leave trailing rows with value 0 and an empty
// name.
template <class Enum, std::size_t N>
using NameTable = std::array<std::pair<Enum, std::string_view>, N>;

constexpr NameTable<UIType, 6> kUITypes{{
    {UIType::none, "none"},
    {UIType::playerCoin, "playerCoin"},
    {UIType::playerScore, "playerScore"},
    {UIType::GunBtn, "GunBtn"},
    {UIType::GunAmmu, "GunAmmu"},
    {UIType::BuyAmmoBtn, "BuyAmmoBtn"},
}};

// If N were 8 with these seven rows, the spare row would pair value 0 with an empty name, and
// gunTypeFromName("") would give tirkaman.
constexpr NameTable<gunType, 7> kGunTypes{{
    {gunType::none, "none"},
    {gunType::fireBTN, "fireBTN"},
    {gunType::tirkaman, "tirkaman"},
    {gunType::colt, "colt"},
    {gunType::shotgun, "shotgun"},
    {gunType::ak47, "ak47"},
    {gunType::m4, "m4"},
}};

constexpr NameTable<gunState, 3> kGunStates{{
    {gunState::open, "open"},
    {gunState::locked, "locked"},
    {gunState::readyForShop, "readyForShop"},
}};

// Initializer uses several of these texts as keys of the stored documents, so changing one cuts
// the game off from entries saved under the old text.
constexpr NameTable<StrKey, 10> kStrKeys{{
    {StrKey::none, "none"},
    {StrKey::AllGuns, "AllGuns"},
    {StrKey::AllGroups, "AllGroups"},
    {StrKey::type, "type"},
    {StrKey::state, "state"},
    {StrKey::defaultAmmo, "defaultAmmo"},
    {StrKey::currentAmmo, "currentAmmo"},
    {StrKey::price, "price"},
    {StrKey::GunUnlockGroup, "GunUnlockGroup"},
    {StrKey::newAmmoPrice, "newAmmoPrice"},
}};

template <class Enum, std::size_t N>
std::string_view NameIn(const NameTable<Enum, N>& table, Enum value) {
    for (const auto& [entry, name] : table) {
        // The view points at a string literal, so it stays valid for the whole run.
        if (entry == value) return name;
    }
    return {};
}

template <class Enum, std::size_t N>
std::optional<Enum> ValueIn(const NameTable<Enum, N>& table, std::string_view name) {
    for (const auto& [entry, entryName] : table) {
        if (entryName == name) return entry;
    }
    // Kept apart from the enumerations' own none: the text "none" gives gunType::none, while
    // "AK47" gives nullopt because case counts.
    return std::nullopt;
}

}  // namespace

std::string_view Name(UIType value) { return NameIn(kUITypes, value); }
std::string_view Name(gunType value) { return NameIn(kGunTypes, value); }
std::string_view Name(gunState value) { return NameIn(kGunStates, value); }
std::string_view Name(StrKey value) { return NameIn(kStrKeys, value); }

std::optional<UIType> UITypeFromName(std::string_view name) { return ValueIn(kUITypes, name); }
std::optional<gunType> gunTypeFromName(std::string_view name) { return ValueIn(kGunTypes, name); }
std::optional<gunState> gunStateFromName(std::string_view name) { return ValueIn(kGunStates, name); }
std::optional<StrKey> StrKeyFromName(std::string_view name) { return ValueIn(kStrKeys, name); }
