// Names of the bird and award kinds, as the level content writes them.
#include "level/level_definition.h"

#include <array>
#include <utility>

#include "kinds/bird_table.h"

namespace {

// Translates between enum values and the names used in content. Awards go through this table by
// way of the two templates below, while birds are looked up in the shared bird table, so each name
// is written once and serves both directions.
constexpr std::array<std::pair<AwardBoxType, std::string_view>, 3> kAwards{{
    {AwardBoxType::time, "time"},
    {AwardBoxType::explode, "explode"},
    {AwardBoxType::score, "score"},
}};

// Linear search by value; a value without a row gives an empty view.
template <class Table, class Enum>
std::string_view NameIn(const Table& table, Enum value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) return name;
    }
    return {};
}

template <class Enum, class Table>
std::optional<Enum> ValueIn(const Table& table, std::string_view name) {
    for (const auto& [entry, entryName] : table) {
        if (entryName == name) return entry;
    }
    return std::nullopt;
}

}  // namespace

std::string_view Name(Birds value) {
    const BirdKind* bird = BirdOf(value);
    return bird ? bird->name : std::string_view();
}
std::string_view Name(AwardBoxType value) { return NameIn(kAwards, value); }

// Compares whole names exactly, so "Pigeon" does not match "pigeon".
std::optional<Birds> BirdsFromName(std::string_view name) {
    for (const BirdKind& bird : kBirdTable) {
        if (bird.name == name) return bird.target;
    }
    return std::nullopt;
}
std::optional<AwardBoxType> AwardBoxTypeFromName(std::string_view name) {
    return ValueIn<AwardBoxType>(kAwards, name);
}
