// The coin balance as the weapon shop reads it: the stored text parsed strictly.
#pragma once

#include <optional>
#include <string_view>

namespace weapons {

// The balance, or nullopt (with an error in the log naming the operation) when the stored text
// is not a whole number.
std::optional<int> CoinBalance(std::string_view operation);

}  // namespace weapons
