// Strict integer reads for LocalDB's operations.
#include "state/stored_number.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "platform/data/text_excerpt.h"

// Turns a stored text into a 32-bit integer or a logged error, and brings a 64-bit sum back into
// the range of a stored amount. Callers must test the returned optional themselves, since a failed
// parse is reported here but stops nothing.
std::optional<std::int32_t> ParseForOperation(std::string_view text, std::string_view operation,
                                              std::string_view what) {
    std::optional<std::int32_t> number = engine::ParseInt(text);
    if (!number) {
        engine::Debug::LogError(std::string(operation) + ": " + std::string(what) + " \"" +
                                engine::Excerpt(text) + "\" is not an integer; nothing was changed");
    }
    return number;
}

std::int32_t ClampedSum(std::int64_t sum) {
    // The clamp works on 64 bits before the cast, so narrowing loses nothing: -5 gives 0 and
    // 2147483650 gives 2147483647.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}
