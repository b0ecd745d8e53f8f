// Shape checks of the uploaded level progress and gun inventory documents.
#include "progress_documents.h"

#include <nlohmann/json.hpp>

#include <set>

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

// The false argument turns exceptions off, so malformed text comes back as a discarded value,
// which becomes nullopt here. The checks can then answer with a reason instead of catching.
std::optional<Json> Parse(std::string_view text) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// The number must be a JSON string: "12" passes and a bare 12 does not. The string test comes
// first because get_ref throws on any other kind of value.
bool IsDecimalText(const Json& v, std::int64_t min, std::int64_t max) {
  return v.is_string() && ParseFormInteger(v.get_ref<const std::string&>(), min, max).has_value();
}

}  // namespace

std::optional<std::int64_t> ParseFormInteger(std::string_view text, std::int64_t min,
                                             std::int64_t max) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    i = 1;
  }
  // An empty text and a lone minus sign both stop here. At most 18 digits, leading zeros included,
  // keeps the value at or below 999999999999999999, so the multiplication below cannot overflow 64
  // bits.
  if (i == text.size() || text.size() - i > 18) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::string CheckLevelScores(std::string_view text) {
  auto doc = Parse(text);
  if (!doc) return "levelScores is not JSON";
  // A size of one together with the named member rules out any extra member.
  if (!doc->is_object() || doc->size() != 1 || !doc->contains("AllGroups"))
    return "levelScores must be an object with the one member AllGroups";
  const Json& groups = (*doc)["AllGroups"];
  if (!groups.is_array() || groups.size() != 4) return "AllGroups must hold four groups";
  for (const Json& group : groups) {
    if (!group.is_array() || group.size() != 15) return "every group must hold fifteen levels";
    for (const Json& level : group)
      if (!IsDecimalText(level, -1, 2147483647))
        return "every level value must be a decimal text of -1 or more";
  }
  return "";
}

// Five entries, each of a known type and none repeated, mean that every kind occurs exactly once,
// so no separate search for a missing kind is needed.
std::string CheckGunInfo(std::string_view text) {
  static const std::set<std::string> kinds = {"tirkaman", "colt", "shotgun", "ak47", "m4"};
  static const std::set<std::string> states = {"open", "locked", "readyForShop"};
  auto doc = Parse(text);
  if (!doc) return "gunInfo is not JSON";
  if (!doc->is_object() || doc->size() != 1 || !doc->contains("AllGuns"))
    return "gunInfo must be an object with the one member AllGuns";
  const Json& guns = (*doc)["AllGuns"];
  if (!guns.is_array() || guns.size() != kinds.size()) return "AllGuns must hold five weapons";
  std::set<std::string> seen;
  for (const Json& gun : guns) {
    // The six members are each asked for by name below, so this count also refuses unknown ones.
    if (!gun.is_object() || gun.size() != 6) return "every weapon must have six members";
    const Json* type = gun.contains("type") ? &gun["type"] : nullptr;
    const Json* state = gun.contains("state") ? &gun["state"] : nullptr;
    if (!type || !type->is_string() || !kinds.count(type->get<std::string>()))
      return "a weapon has an unknown type";
    if (!seen.insert(type->get<std::string>()).second) return "a weapon type appears twice";
    if (!state || !state->is_string() || !states.count(state->get<std::string>()))
      return "a weapon has an unknown state";
    for (const char* number : {"defaultAmmo", "price", "newAmmoPrice"})
      if (!gun.contains(number) || !IsDecimalText(gun[number], 0, 2147483647))
        return std::string("a weapon's ") + number + " must be a decimal text";
    if (!gun.contains("GunUnlockGroup") || !IsDecimalText(gun["GunUnlockGroup"], 0, 3))
      return "a weapon's GunUnlockGroup must be a group from 0 to 3";
  }
  return "";
}

// Parsing here does throw on malformed text, so the shape check has to come first. The ordered
// JSON type keeps the members in the order they were uploaded, and an indent of -1 writes
// everything on one line.
std::string CompactJson(std::string_view text) {
  return Json::parse(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace backend
