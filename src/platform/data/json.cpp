// The JSON facade over nlohmann's ordered_json.
#include "platform/data/json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/data/int_parse.h"
#include "platform/data/text_excerpt.h"

namespace engine {
namespace {

std::int32_t Truncated(double number) {
    if (!std::isfinite(number)) return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (number <= kLowest) return std::numeric_limits<std::int32_t>::min();
    if (number >= kHighest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number);
}

// A decimal number text as the documents hold them: one optional sign, digits, an optional
// fraction, within the 32-bit range. Exponents ("1e400"), doubled signs ("+-5"), hexadecimal,
// "inf", "nan" and values beyond 32 bits are no numbers: a stored "1e400" must not read as a
// price of 0.
std::optional<std::int32_t> DecimalNumber(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return ParseInt(text);
    for (char c : text.substr(point + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // The fraction is dropped, as truncation toward zero would.
    return ParseInt(text.substr(0, point));
}

// The parser's message ends by quoting what it read last (a token, a number), which can be as
// long as the whole input, such as a string that never ends: that is quoted by its beginning only.
std::string ShortParseMessage(std::string_view message) {
    const std::size_t open = message.find('\'');
    if (open == std::string_view::npos) return Excerpt(message, 4 * kExcerptCharacters);
    std::string_view quoted = message.substr(open + 1);
    if (!quoted.empty() && quoted.back() == '\'') quoted.remove_suffix(1);
    return std::string(message.substr(0, open + 1)) + Excerpt(quoted) + "'";
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // Writing or comparing a parsed value recurses once per level, so a deep pile of brackets
    // (a damaged save, a bad download) must never become a value.
    if (!NestingWithin(text, kMaxJsonNesting)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        if (error) *error = ShortParseMessage(failure.what());
        return std::nullopt;
    }
}

bool NestingWithin(std::string_view text, int depth) {
    int level = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level > depth) return false;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return true;
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* Member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const Json* Element(const Json& array, long long index) {
    if (!array.is_array() || index < 0 || static_cast<unsigned long long>(index) >= array.size()) {
        return nullptr;
    }
    return &array[static_cast<std::size_t>(index)];
}

std::string JsonText(const Json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>();
    if (value.is_number() || value.is_boolean()) return DumpJson(value);
    return {};
}

std::string MemberText(const Json& object, std::string_view name) {
    const Json* member = Member(object, name);
    return member ? JsonText(*member) : std::string();
}

std::int32_t JsonAsInt(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            return number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                       ? std::numeric_limits<std::int32_t>::max()
                       : static_cast<std::int32_t>(number);
        }
        return Truncated(static_cast<double>(value.get<std::int64_t>()));
    }
    if (value.is_number_float()) return Truncated(value.get<double>());
    if (value.is_string()) return DecimalNumber(value.get_ref<const std::string&>()).value_or(0);
    return 0;
}

std::int32_t JsonAsInt(const Json* value) { return value ? JsonAsInt(*value) : 0; }

}  // namespace engine
