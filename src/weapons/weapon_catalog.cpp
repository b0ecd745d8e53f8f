// Loading the first-run weapon records strictly: the first fault names its file and field.
#include "weapons/weapon_catalog.h"

#include <array>

#include "platform/data/int_parse.h"
#include "content/content_fields.h"
#include "content/content_file.h"
#include "platform/data/text_excerpt.h"

namespace {

using engine::Json;

// Turns the weapons file into a WeaponCatalog or stops at the first fault. LoadWeaponCatalog
// checks the top-level fields, then lets ReadRecord fill one record for each list entry; both
// report through the same ContentFields, which carries the file name and the caller's error text.
// The result grows in a local catalog and is moved to the caller after the last check, so a failed
// load leaves the caller's catalog alone.
constexpr std::array<gunType, 5> kWeapons{gunType::tirkaman, gunType::colt, gunType::shotgun, gunType::ak47,
                                          gunType::m4};

// Writes *record field by field, so after a false return it may be half filled and has to be
// dropped. The entry's path in `at` leads the field name in messages.
bool ReadRecord(ContentFields& f, const Json& entry, const std::string& at, WeaponRecord* record) {
    if (!f.Object(entry, at, {"GunType", "DefaultAmmu", "DefaultState", "price", "unlockGroup", "AmmoPrice"})) {
        return false;
    }
    std::string name;
    if (!f.Text(entry, at, "GunType", &name)) return false;
    const std::optional<gunType> type = gunTypeFromName(name);
    // The enum has values that are not weapons, so a name that converts is not yet enough.
    if (!type || *type == gunType::none || *type == gunType::fireBTN) {
        return f.Fail(ContentFields::Path(at, "GunType"),
                      "\"" + engine::Excerpt(name) + "\" is not a weapon (tirkaman, colt, shotgun, ak47 or m4)");
    }
    record->GunType = *type;
    if (!f.Integer(entry, at, "DefaultAmmu", 0, WeaponCatalog::kMostCoins, &record->DefaultAmmu)) return false;
    if (!f.Text(entry, at, "DefaultState", &name)) return false;
    const std::optional<gunState> state = gunStateFromName(name);
    if (!state) {
        return f.Fail(ContentFields::Path(at, "DefaultState"),
                      "\"" + engine::Excerpt(name) + "\" is not a weapon state (open, locked or readyForShop)");
    }
    record->DefaultState = *state;
    // The chain stops at the first failing field, so a later one cannot report a second fault.
    return f.Integer(entry, at, "price", 0, WeaponCatalog::kMostCoins, &record->price) &&
           f.Integer(entry, at, "unlockGroup", 0, 3, &record->unlockGroup) &&
           f.Integer(entry, at, "AmmoPrice", 0, WeaponCatalog::kMostCoins, &record->AmmoPrice);
}

}  // namespace

bool LoadWeaponCatalog(const std::filesystem::path& file, WeaponCatalog* catalog, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.string(), error);
    if (!f.Object(*document, "", {"DefaultCoinCount", "rewardedVideoCoins", "InitGunList"})) return false;

    WeaponCatalog loaded;
    if (!f.Text(*document, "", "DefaultCoinCount", &loaded.DefaultCoinCount)) return false;
    // The balance stays text in the catalog; the number is parsed just to check it. "50" passes,
    // "-1" and "abc" do not.
    const std::optional<std::int32_t> coins = engine::ParseInt(loaded.DefaultCoinCount);
    if (!coins || *coins < 0) {
        return f.Fail("DefaultCoinCount", "\"" + engine::Excerpt(loaded.DefaultCoinCount) + "\" is not a coin count (integer text, 0 or more)");
    }
    if (!f.Integer(*document, "", "rewardedVideoCoins", 1, WeaponCatalog::kMostCoins, &loaded.rewardedVideoCoins)) {
        return false;
    }

    const Json* list = f.Array(*document, "", "InitGunList");
    if (!list) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = ContentFields::Path("InitGunList", i);
        WeaponRecord record;
        if (!ReadRecord(f, (*list)[i], at, &record)) return false;
        // The document's lookups stop at the first entry of a weapon, so a second would be dead.
        for (const WeaponRecord& earlier : loaded.InitGunList) {
            if (earlier.GunType == record.GunType) {
                return f.Fail(ContentFields::Path(at, "GunType"), "\"" + std::string(Name(record.GunType)) + "\" is listed twice");
            }
        }
        loaded.InitGunList.push_back(record);
    }
    // A weapon absent from the document reads as locked for ever: it could never be bought.
    for (gunType weapon : kWeapons) {
        bool listed = false;
        // ReadRecord admits just the five weapons and the loop above refuses repeats, so once this
        // search finds each of them the list holds exactly five records.
        for (const WeaponRecord& record : loaded.InitGunList) listed = listed || record.GunType == weapon;
        if (!listed) return f.Fail("InitGunList", "has no record for \"" + std::string(Name(weapon)) + "\"");
    }
    *catalog = std::move(loaded);
    return true;
}
