// The JSON facade over nlohmann's ordered_json.
#include "platform/data/json.h"

#include <charconv>
#include <cmath>
#include <limits>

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

// A decimal number text as the documents hold them; hexadecimal, "inf" and "nan" are not numbers.
std::optional<double> DecimalNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::string_view digits = (!text.empty() && text.front() == '-') ? text.substr(1) : text;
    if (digits.empty() || !((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.')) {
        return std::nullopt;
    }
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::general);
    if (stop != end) return std::nullopt;
    // Out of range still means "a number", only a very large one.
    if (error == std::errc::result_out_of_range) return digits.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    if (error != std::errc{}) return std::nullopt;
    return number;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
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
    if (value.is_string()) {
        const std::optional<double> number = DecimalNumber(value.get_ref<const std::string&>());
        return number ? Truncated(*number) : 0;
    }
    return 0;
}

std::int32_t JsonAsInt(const Json* value) { return value ? JsonAsInt(*value) : 0; }

}  // namespace engine
