// Reading the integer texts LocalDB keeps, with the error that ends an operation when a text
// does not parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The text parsed strictly; on failure logs "<operation>: <what> ... is not an integer" and
// gives nullopt. Only amounts and counters pass through here, never credentials.
std::optional<std::int32_t> ParseForOperation(std::string_view text, std::string_view operation,
                                              std::string_view what);

// A sum of stored amounts, held within the 32-bit range and never below 0.
std::int32_t ClampedSum(std::int64_t sum);
