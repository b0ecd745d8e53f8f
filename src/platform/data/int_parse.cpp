// Strict integer parse of stored texts.
#include "platform/data/int_parse.h"

#include <charconv>

namespace engine {

std::optional<std::int32_t> ParseInt(std::string_view text) {
    // from_chars takes a leading minus but not a plus; a plus is allowed only before a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace engine
