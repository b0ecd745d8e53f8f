// The coin balance for purchases.
#include "weapons/coins.h"

#include <string>

#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "state/local_db.h"

namespace weapons {

// Reads the balance text from the store again on each call and parses it strictly, so callers must
// treat nullopt as an unknown balance, not as 0 coins.
std::optional<int> CoinBalance(std::string_view operation) {
    const std::string text = LocalDB::PlayerCoin();
    const std::optional<std::int32_t> coins = engine::ParseInt(text);
    if (!coins) {
        engine::Debug::LogError(std::string(operation) + ": the coin balance is not a number");
        return std::nullopt;
    }
    return *coins;
}

}  // namespace weapons
