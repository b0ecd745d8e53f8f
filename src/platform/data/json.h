// The JSON facade: documents keep their member order, are written in compact form, and are read
// the way the game's documents and server answers need it (texts of members, numbers in texts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses a whole text. Nothing escapes: a text that is not JSON gives nullopt and, when asked
// for, the reader's reason in *error. Arrays and objects nested deeper than kMaxJsonNesting are
// refused before anything is parsed.
constexpr int kMaxJsonNesting = 64;
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Whether no array or object in the text nests deeper than `depth` levels (the outermost is
// level 1). Reads the text without parsing it, so a document that is a deep pile of brackets
// is refused before anything recursive sees it.
bool NestingWithin(std::string_view text, int depth);

// Compact form, no spaces or line breaks, members in their order. Bytes that are not UTF-8 are
// replaced rather than failing, so writing a document never throws.
std::string DumpJson(const Json& value);

// The member of an object, or nullptr when the value is no object or has no such member.
const Json* Member(const Json& object, std::string_view name);
// The element of an array, or nullptr when the value is no array or the index is outside it.
const Json* Element(const Json& array, long long index);

// A value as text: a string is itself, a number or boolean its JSON text, anything else "".
std::string JsonText(const Json& value);
// The text of an object's member; "" when it is absent.
std::string MemberText(const Json& object, std::string_view name);

// A value read as a number: a JSON number (truncated toward zero and held to the 32-bit range),
// or a string holding a strict decimal number: one optional sign, digits, an optional fraction
// (truncated), within the 32-bit range. Anything else (exponents, doubled signs, texts beyond
// 32 bits, other texts, booleans, null, objects, arrays, an absent value) reads as 0.
std::int32_t JsonAsInt(const Json& value);
std::int32_t JsonAsInt(const Json* value);

}  // namespace engine
