// Field-by-field checks of content documents.
#include "content/content_fields.h"

#include <cmath>
#include <sstream>

#include "platform/data/text_excerpt.h"

namespace {

// A limit as an author would write it: 0.01 rather than 0.010000.
std::string Limit(float value) {
    // The stream's default keeps six significant digits without trailing zeros, so 250.0f reads
    // 250 and a million reads 1e+06.
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

std::string ContentFields::Path(const std::string& where, std::string_view name) {
    // A member name comes from the file too: a huge one is quoted by its beginning only.
    const std::string shown = engine::Excerpt(name);
    // The place "groups[1][4]" and the name "time" give "groups[1][4].time"; an empty place adds
    // no leading dot.
    return where.empty() ? shown : where + "." + shown;
}

std::string ContentFields::Path(const std::string& where, std::size_t index) {
    // Nested lists chain: index 1 on "groups", then 4 on the result, gives "groups[1][4]".
    return where + "[" + std::to_string(index) + "]";
}

// The returned false lets a check record its fault and leave in one statement. Each call
// overwrites *error_, so a caller must stop at the first false or nullptr to keep the first fault;
// the string must outlive this reader.
bool ContentFields::Fail(const std::string& field, const std::string& what) {
    *error_ = file_ + ": " + field + ": " + what;
    return false;
}

const engine::Json* ContentFields::Required(const engine::Json& object, const std::string& where,
                                            std::string_view name) {
    const engine::Json* member = engine::Member(object, name);
    // The fault is recorded here, so the readers below just pass on false or nullptr.
    if (!member) Fail(Path(where, name), "missing");
    return member;
}

bool ContentFields::Object(const engine::Json& value, const std::string& field) {
    // An empty field stands for the top of the file: a list there reads "levels.json: the
    // document: must be an object, not a list".
    if (!value.is_object()) return Fail(field.empty() ? "the document" : field, "must be an object, not " + Shown(value));
    return true;
}

bool ContentFields::Object(const engine::Json& value, const std::string& field,
                           std::initializer_list<std::string_view> known) {
    // Only members that are present are compared with the list; an absent one is found by the
    // reader that asks for it.
    if (!Object(value, field)) return false;
    for (const auto& [name, member] : value.items()) {
        bool listed = false;
        for (std::string_view k : known) listed = listed || k == name;
        // A misspelt member would otherwise be dropped without a word.
        if (!listed) return Fail(Path(field, name), "is not a field of this record");
    }
    return true;
}

const engine::Json* ContentFields::Record(const engine::Json& object, const std::string& where,
                                          std::string_view name) {
    const engine::Json* member = Required(object, where, name);
    // Whichever call fails has already recorded why, so nullptr needs no fault of its own.
    if (!member || !Object(*member, Path(where, name))) return nullptr;
    return member;
}

const engine::Json* ContentFields::Array(const engine::Json& object, const std::string& where,
                                         std::string_view name) {
    const engine::Json* member = Required(object, where, name);
    if (!member) return nullptr;
    if (!member->is_array()) {
        Fail(Path(where, name), "must be a list, not " + Shown(*member));
        return nullptr;
    }
    return member;
}

// Both limits must fit an int, as the result is narrowed to one; *out stays untouched on failure.
// With limits 1 to 10, -3 is reported as negative, 0 as below 1 and 12 as above 10. A value
// written 12.0 is refused, because it is held as a floating-point number.
bool ContentFields::Integer(const engine::Json& object, const std::string& where, std::string_view name,
                            long long min, long long max, int* out) {
    const engine::Json* member = Required(object, where, name);
    if (!member) return false;
    const std::string field = Path(where, name);
    if (!member->is_number_integer()) return Fail(field, Shown(*member) + " is not a whole number");
    const bool negative = !member->is_number_unsigned() && member->get<long long>() < 0;
    if (negative && min >= 0) return Fail(field, Shown(*member) + " is negative");
    // An unsigned value beyond long long is certainly above max.
    if (member->is_number_unsigned() && member->get<unsigned long long>() > static_cast<unsigned long long>(max)) {
        return Fail(field, Shown(*member) + " is above " + std::to_string(max));
    }
    // Converted only after the unsigned test: 18446744073709551615 would turn into -1 here and
    // could pass a range that reaches below zero.
    const long long number = member->get<long long>();
    if (number < min) return Fail(field, Shown(*member) + " is below " + std::to_string(min));
    if (number > max) return Fail(field, Shown(*member) + " is above " + std::to_string(max));
    *out = static_cast<int>(number);
    return true;
}

bool ContentFields::Number(const engine::Json& object, const std::string& where, std::string_view name, float min,
                           float max, float* out) {
    const engine::Json* member = Required(object, where, name);
    if (!member) return false;
    const std::string field = Path(where, name);
    if (!member->is_number()) return Fail(field, "must be a number, not " + Shown(*member));
    const double number = member->get<double>();
    // NaN compares false with both limits and would pass them, so it is refused first.
    if (!std::isfinite(number)) return Fail(field, Shown(*member) + " is not a finite number");
    if (number < min) return Fail(field, Shown(*member) + " is below " + Limit(min));
    if (number > max) return Fail(field, Shown(*member) + " is above " + Limit(max));
    *out = static_cast<float>(number);
    return true;
}

bool ContentFields::Vector3(const engine::Json& object, const std::string& where, std::string_view name,
                            engine::Vector3* out) {
    const engine::Json* member = Required(object, where, name);
    if (!member) return false;
    const std::string field = Path(where, name);
    if (!member->is_array()) return Fail(field, "must be a list of three numbers, not " + Shown(*member));
    if (member->size() != 3) return Fail(field, "holds " + std::to_string(member->size()) + " values, not 3");
    // Filled as a local first, so a fault in the third component leaves *out as it was, not half
    // overwritten.
    engine::Vector3 vector{0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Json& component = (*member)[i];
        if (!component.is_number()) return Fail(Path(field, i), "must be a number, not " + Shown(component));
        if (!std::isfinite(component.get<double>())) return Fail(Path(field, i), Shown(component) + " is not a finite number");
        vector[static_cast<int>(i)] = component.get<float>();
    }
    *out = vector;
    return true;
}

bool ContentFields::Flag(const engine::Json& object, const std::string& where, std::string_view name, bool* out) {
    const engine::Json* member = Required(object, where, name);
    if (!member) return false;
    // Nothing is converted: 0, 1 and a quoted "true" are all refused.
    if (!member->is_boolean()) return Fail(Path(where, name), "must be true or false, not " + Shown(*member));
    *out = member->get<bool>();
    return true;
}

bool ContentFields::Text(const engine::Json& object, const std::string& where, std::string_view name,
                         std::string* out) {
    const engine::Json* member = Required(object, where, name);
    if (!member) return false;
    // An empty text passes; a caller that needs content has to check for it.
    if (!member->is_string()) return Fail(Path(where, name), "must be a text, not " + Shown(*member));
    *out = member->get<std::string>();
    return true;
}

std::string Shown(const engine::Json& value) {
    // Containers are named by kind, since written out they could put a whole record in the
    // message; other values go through Excerpt.
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    return engine::Excerpt(engine::DumpJson(value));
}
