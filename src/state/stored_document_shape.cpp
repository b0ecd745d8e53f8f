// The fixed shapes of the gun inventory and level progress documents.
#include "state/stored_document.h"

#include <limits>

#include "platform/data/int_parse.h"
#include "platform/data/text_excerpt.h"
#include "state/gun_types.h"

namespace {

// Far beyond what the game ships (5 weapons, 4 groups of 15 levels), small enough that a
// damaged document cannot make every operation slow.
constexpr std::size_t kMaxEntries = 256;

// Refuses true, false and null as well as nested lists and objects.
bool IsScalar(const engine::Json& value) { return value.is_string() || value.is_number(); }

// An integer as text or number, at least `lowest`, within 32 bits ("1e400" is none).
bool IsIntegerValue(const engine::Json& value, std::int64_t lowest) {
    // No upper limit is tested for a text, because ParseInt already gives a 32-bit number or
    // nothing.
    if (value.is_string()) {
        const std::optional<std::int32_t> number = engine::ParseInt(value.get_ref<const std::string&>());
        return number && *number >= lowest;
    }
    // Unsigned numbers are settled before the signed read below, which could turn
    // 18446744073709551615 into -1 and so into a locked level. The lower limit needs no test here,
    // as both callers pass a negative one.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    // A number with a fraction or exponent, such as 1.5 or 2e3, is held as floating point and
    // fails the integer test.
    return value.is_number_integer() && value.get<std::int64_t>() >= lowest &&
           value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

// The limit of -1 admits locked levels and refuses anything lower, such as "-2".
bool IsLevelValue(const engine::Json& value) { return IsIntegerValue(value, -1); }

// The entry members that hold amounts: a price that is no integer would read as 0 and give
// the weapon away.
bool IsAmountMember(std::string_view name) {
    // GunUnlockGroup is included because ReturnGunState passes it to IsGroupOpen as a number.
    // Members not named here, such as state, need only be a text or number.
    for (StrKey key : {StrKey::defaultAmmo, StrKey::currentAmmo, StrKey::price, StrKey::GunUnlockGroup,
                       StrKey::newAmmoPrice}) {
        if (name == Name(key)) return true;
    }
    return false;
}

// An empty list passes, and so do several entries of the same weapon.
bool GunsShape(const engine::Json& entries, std::string* reason) {
    for (const engine::Json& entry : entries) {
        if (!entry.is_object()) {
            *reason = "an entry is not an object";
            return false;
        }
        for (const auto& [name, value] : entry.items()) {
            if (!IsScalar(value)) {
                *reason = "the member \"" + engine::Excerpt(name) + "\" of an entry is not a text or number";
                return false;
            }
            // The lower limit is the smallest 32-bit number, so negative amounts pass. A price of
            // -50 is accepted here and turned away later by TryBuyThisGun.
            if (IsAmountMember(name) && !IsIntegerValue(value, std::numeric_limits<std::int32_t>::min())) {
                *reason = "the member \"" + name + "\" of an entry is not a whole number";
                return false;
            }
        }
        // The type must be a text because IsEntryOf finds a weapon's entries by comparing it with
        // the weapon's name.
        const engine::Json* type = engine::Member(entry, Name(StrKey::type));
        if (!type || !type->is_string()) {
            *reason = "an entry has no \"type\" text";
            return false;
        }
    }
    return true;
}

bool LevelsShape(const engine::Json& groups, std::string* reason) {
    for (const engine::Json& group : groups) {
        // With the same limit on the outer list, at most 256 × 256 = 65536 level values are
        // walked. Four groups of fifteen are not enforced, so users of the document must check
        // their indexes.
        if (!group.is_array() || group.size() > kMaxEntries) {
            *reason = "a group is not a list of levels";
            return false;
        }
        for (const engine::Json& level : group) {
            if (!IsLevelValue(level)) {
                *reason = "a level value is not an integer of at least -1";
                return false;
            }
        }
    }
    return true;
}

// This name inside the document differs from the store key: the text under "GunsInfo" holds the
// list "AllGuns".
std::string_view RootName(StoredDocument which) {
    return Name(which == StoredDocument::guns ? StrKey::AllGuns : StrKey::AllGroups);
}

}  // namespace

// These keys must match those of the LocalDB properties GunsInfo and GroupsLevelInfo, or
// operations would write under one key and load from another.
std::string_view StoredDocumentKey(StoredDocument which) {
    return which == StoredDocument::guns ? "GunsInfo" : "GroupsLevelInfo";
}

// On success the reason is left untouched, so it has meaning only when the result is nullopt.
std::optional<engine::Json> ParseStoredDocument(StoredDocument which, std::string_view text,
                                                std::string* reason) {
    if (text.empty()) {
        *reason = "it is missing";
        return std::nullopt;
    }
    std::string why;
    std::optional<engine::Json> document = engine::ParseJson(text, &why);
    if (!document) {
        *reason = "it is not JSON (" + engine::Excerpt(why) + ")";
        return std::nullopt;
    }
    const std::string_view root = RootName(which);
    // The object test comes first, so that Member is asked only of a value that can have members.
    const engine::Json* list = document->is_object() ? engine::Member(*document, root) : nullptr;
    if (!list || !list->is_array() || document->size() != 1) {
        *reason = "it is not an object with only the \"" + std::string(root) + "\" list";
        return std::nullopt;
    }
    // The length is limited before the shape check walks the entries, which keeps that walk short
    // for an oversized list.
    if (list->size() > kMaxEntries) {
        *reason = "its list is too long";
        return std::nullopt;
    }
    // The shape functions fill in the reason themselves, so a failure is passed on as it is.
    const bool shaped = which == StoredDocument::guns ? GunsShape(*list, reason) : LevelsShape(*list, reason);
    if (!shaped) return std::nullopt;
    return document;
}

