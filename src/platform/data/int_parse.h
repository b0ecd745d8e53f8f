// Strict parsing of the integer texts the game stores: an optional sign, then decimal digits,
// within the 32-bit range. Nothing else (spaces, fractions, grouping) is accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// "125", "-1", "+5" and "007" parse; "", " 5", "5 ", "1.0", "1e3" and "2147483648" do not.
std::optional<std::int32_t> ParseInt(std::string_view text);

}  // namespace engine
