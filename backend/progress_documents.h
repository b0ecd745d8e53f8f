// Shape checks of the two documents the game uploads, so that a bad upload is refused before
// anything is written and every stored document can be read back by the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// The level progress document: {"AllGroups":[four arrays of fifteen strings]}, each string
// "-1", "0" or a positive decimal score. Gives "" when it is sound, else the reason.
std::string CheckLevelScores(std::string_view text);
// The gun inventory document: {"AllGuns":[five entries]}, one per weapon kind, each with the six
// string members and decimal numbers where numbers belong. Gives "" or the reason.
std::string CheckGunInfo(std::string_view text);

// A form number: optional minus sign and decimal digits only, within [min, max].
std::optional<std::int64_t> ParseFormInteger(std::string_view text, std::int64_t min,
                                             std::int64_t max);

// The compact form of a document whose shape has been checked: what is stored and sent back.
std::string CompactJson(std::string_view text);

}  // namespace backend
