// Strict reading of the members of an authored content document. Every fault names the file and
// the field it was found in, as in "levels.json: groups[1][4].time: 12.5 is not a whole number".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/json.h"
#include "platform/math/vector.h"

class ContentFields {
public:
    // `file` is how the faults name the file; *error receives the first fault.
    ContentFields(std::string file, std::string* error) : file_(std::move(file)), error_(error) {}

    // "where.name", or "name" at the top of the document.
    static std::string Path(const std::string& where, std::string_view name);
    // "where[index]".
    static std::string Path(const std::string& where, std::size_t index);

    // Records "<file>: <field>: <what>" and returns false.
    bool Fail(const std::string& field, const std::string& what);

    // The member, or nullptr after recording that it is missing.
    const engine::Json* Required(const engine::Json& object, const std::string& where, std::string_view name);
    // The value is an object; its members are left to the caller.
    bool Object(const engine::Json& value, const std::string& field);
    // The value is an object whose members are all among `known`.
    bool Object(const engine::Json& value, const std::string& field, std::initializer_list<std::string_view> known);
    // The member is an object; its members are left to the caller.
    const engine::Json* Record(const engine::Json& object, const std::string& where, std::string_view name);
    // The member is an array (possibly empty).
    const engine::Json* Array(const engine::Json& object, const std::string& where, std::string_view name);
    // The member is a JSON integer within [min, max].
    bool Integer(const engine::Json& object, const std::string& where, std::string_view name, long long min,
                 long long max, int* out);
    // The member is a finite JSON number within [min, max].
    bool Number(const engine::Json& object, const std::string& where, std::string_view name, float min, float max,
                float* out);
    // The member is a list of three finite JSON numbers.
    bool Vector3(const engine::Json& object, const std::string& where, std::string_view name, engine::Vector3* out);
    // The member is true or false.
    bool Flag(const engine::Json& object, const std::string& where, std::string_view name, bool* out);
    // The member is a JSON string.
    bool Text(const engine::Json& object, const std::string& where, std::string_view name, std::string* out);

private:
    std::string file_;
    std::string* error_ = nullptr;
};

// A JSON value as it was written, for messages: strings quoted, numbers as their text.
std::string Shown(const engine::Json& value);
