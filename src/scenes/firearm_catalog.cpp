// Loading the weapons' authored values strictly: a missing or out-of-range value names its field.
#include "scenes/firearm_catalog.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/data/json.h"

namespace {

using engine::Json;

// Reads the weapons and the slingshot's stone values from a JSON file into a FirearmCatalog,
// stopping at the first field that is missing, of the wrong type or out of its limits.
// LoadFirearmCatalog walks the weapons array, passing each entry's fields to Reader and its
// firearm section to ReadFirearm, then reads the slingshot section. Reader's methods return false
// after writing the file name and field path to the shared error string. The result is built in a
// local catalog and copied out at the end, so a failure leaves the caller's catalog unchanged.
struct Reader {
    std::string file;
    std::string* error = nullptr;

    // The constant false result lets a failing check report and return in one statement. It writes
    // through error without testing it, so the loader's caller must pass a real string.
    bool Fail(const std::string& field, const std::string& what) {
        *error = file + ": " + field + " " + what;
        return false;
    }

    bool Number(const Json& object, const std::string& field, const std::string& where, float min, float max, float* out) {
        const Json* value = engine::Member(object, field);
        if (!value || !value->is_number()) return Fail(where + field, "must be a number");
        // The limits are tested on the double, so a number too large for a float is turned away
        // before the cast.
        const double number = value->get<double>();
        if (!std::isfinite(number) || number < min || number > max) {
            return Fail(where + field, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
        }
        *out = static_cast<float>(number);
        return true;
    }

    bool Integer(const Json& object, const std::string& field, const std::string& where, int min, int max, int* out) {
        const Json* value = engine::Member(object, field);
        if (!value || !value->is_number_integer()) return Fail(where + field, "must be a whole number");
        // The wide type keeps large numbers intact until the range test, which makes the later
        // cast to int lossless.
        const long long number = value->get<long long>();
        if (number < min || number > max) {
            return Fail(where + field, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
        }
        *out = static_cast<int>(number);
        return true;
    }

    bool Vector(const Json& object, const std::string& field, const std::string& where, engine::Vector3* out) {
        const Json* value = engine::Member(object, field);
        if (!value || !value->is_array() || value->size() != 3) return Fail(where + field, "must be three numbers");
        for (int i = 0; i < 3; ++i) {
            const Json& c = (*value)[static_cast<size_t>(i)];
            if (!c.is_number() || !std::isfinite(c.get<double>())) return Fail(where + field, "must be three numbers");
            (*out)[i] = c.get<float>();
        }
        return true;
    }

    // Packs a list of layer numbers into one bit each: layers 0 and 8 give 1 + 256 = 257.
    // Repeating a layer changes nothing, since the bits are joined with OR. An empty list is
    // refused, so a successful read never gives a zero mask.
    bool Mask(const Json& object, const std::string& field, const std::string& where, std::uint32_t* out) {
        const Json* value = engine::Member(object, field);
        if (!value || !value->is_array() || value->empty()) return Fail(where + field, "must list layers");
        std::uint32_t mask = 0;
        for (const Json& layer : *value) {
            // The range must be checked before the shift below, because shifting a 32-bit value by
            // 32 or more, or by a negative count, is undefined.
            if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31) {
                return Fail(where + field, "must list layers from 0 to 31");
            }
            // The unsigned 1u lets layer 31 use the top bit without touching a sign bit.
            mask |= 1u << layer.get<int>();
        }
        *out = mask;
        return true;
    }
};

// The where argument arrives as a full prefix such as "weapons[2].firearm.", so messages lead
// straight to the entry. Fields are written to out as they are read, and a failure can leave it
// half filled; the loader then drops the whole local catalog.
bool ReadFirearm(Reader& r, const Json& object, const std::string& where, FirearmValues* out) {
    const Json* repeatGun = engine::Member(object, "RepeatGun");
    // Only a JSON boolean will do; 0 and 1 are refused.
    if (!repeatGun || !repeatGun->is_boolean()) return r.Fail(where + "RepeatGun", "must be true or false");
    out->RepeatGun = repeatGun->get<bool>();
    return r.Number(object, "delayBetweenShots", where, 0.0f, 10.0f, &out->delayBetweenShots) &&
           r.Number(object, "GunAnimaSpeed_Back", where, 0.01f, 1000.0f, &out->GunAnimaSpeed_Back) &&
           r.Number(object, "GunAnimaSpeed_Front", where, 0.01f, 1000.0f, &out->GunAnimaSpeed_Front) &&
           r.Number(object, "winceAmount", where, 0.0f, 10.0f, &out->winceAmount) &&
           r.Integer(object, "SndIndex", where, 0, 16, &out->SndIndex) &&
           r.Mask(object, "GunShotLayers", where, &out->GunShotMask) &&
           r.Vector(object, "muzzle", where, &out->muzzle);
}

}  // namespace

bool LoadFirearmCatalog(const std::filesystem::path& file, FirearmCatalog* catalog, std::string* error) {
    Reader r{file.filename().string(), error};
    std::ifstream in(file, std::ios::binary);
    if (!in) return r.Fail("the file", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    const std::optional<Json> document = engine::ParseJson(text.str(), &reason);
    if (!document || !document->is_object()) return r.Fail("the file", "is not a JSON object: " + reason);

    const Json* weapons = engine::Member(*document, "weapons");
    // The expected length comes from the catalog passed in, so that pointer must be valid even
    // before anything is stored through it.
    if (!weapons || !weapons->is_array() || weapons->size() != catalog->weapons.size()) {
        return r.Fail("weapons", "must list the five weapons in gunType order");
    }
    FirearmCatalog loaded;
    for (size_t i = 0; i < loaded.weapons.size(); ++i) {
        const Json& object = (*weapons)[i];
        const std::string where = "weapons[" + std::to_string(i) + "].";
        WeaponEntry& entry = loaded.weapons[i];
        const std::optional<gunType> type = gunTypeFromName(engine::MemberText(object, "type"));
        // The array position doubles as the gunType value, so each entry must name the type whose
        // value equals its index. A swapped, repeated or unknown type fails here, and code that
        // indexes weapons by gunType can rely on the order.
        if (!type || static_cast<size_t>(*type) != i) return r.Fail(where + "type", "must be the weapon of gunType " + std::to_string(i));
        entry.type = *type;
        entry.tag = engine::MemberText(object, "tag");
        if (entry.tag.empty()) return r.Fail(where + "tag", "must be the weapon object's tag");
        if (!r.Vector(object, "position", where, &entry.position) || !r.Vector(object, "rotation", where, &entry.rotation) ||
            !r.Number(object, "LoadTime", where, 0.0f, 5.0f, &entry.LoadTime) ||
            !r.Number(object, "LoadSpeed", where, 0.0f, 1000.0f, &entry.LoadSpeed) ||
            !r.Integer(object, "Ammu", where, 0, 100000, &entry.Ammu)) {
            return false;
        }
        // The tirkaman entry needs no firearm section: one that is present is not read, and
        // entry.firearm keeps its defaults. For the other types the section is required.
        if (entry.type != gunType::tirkaman) {
            const Json* firearm = engine::Member(object, "firearm");
            if (!firearm || !firearm->is_object()) return r.Fail(where + "firearm", "must hold the firearm's values");
            if (!ReadFirearm(r, *firearm, where + "firearm.", &entry.firearm)) return false;
        }
    }

    // The stone values sit beside the weapons array at the top level, not inside an entry, and the
    // file must have them for the load to succeed.
    const Json* slingshot = engine::Member(*document, "slingshot");
    if (!slingshot || !slingshot->is_object()) return r.Fail("slingshot", "must hold the stone pool's values");
    SlingshotValues& s = loaded.slingshot;
    // At least one stone is required, and mass, radius, DeactiveTime and throwTime have lower
    // limits above zero, while drawTime may be zero.
    if (!r.Integer(*slingshot, "stones", "slingshot.", 1, 100, &s.stones) ||
        !r.Vector(*slingshot, "StonePos", "slingshot.", &s.StonePos) ||
        !r.Number(*slingshot, "stoneMass", "slingshot.", 0.01f, 1000.0f, &s.stoneMass) ||
        !r.Number(*slingshot, "stoneRadius", "slingshot.", 0.01f, 10.0f, &s.stoneRadius) ||
        !r.Number(*slingshot, "DeactiveTime", "slingshot.", 0.05f, 60.0f, &s.DeactiveTime) ||
        !r.Integer(*slingshot, "stoneLayer", "slingshot.", 0, 31, &s.stoneLayer) ||
        !r.Number(*slingshot, "drawTime", "slingshot.", 0.0f, 5.0f, &s.drawTime) ||
        !r.Number(*slingshot, "throwTime", "slingshot.", 0.01f, 5.0f, &s.throwTime)) {
        return false;
    }
    *catalog = loaded;
    return true;
}
