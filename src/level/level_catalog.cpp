// Loading the level records strictly: the first fault names its file and field.
#include "level/level_catalog.h"

#include <cmath>

#include "content/content_fields.h"
#include "content/content_file.h"
#include "kinds/bird_table.h"
#include "platform/data/text_excerpt.h"

namespace {

// The bird table's names as a reader of the message wants them: "pigeon, crow, seagull or eagle".
std::string BirdNames() {
    // The separator goes in front of each name but the first, and only the last row gets " or ",
    // so a table of one row gives the bare name.
    std::string names;
    for (size_t i = 0; i < kBirdTable.size(); ++i) {
        if (i > 0) names += i + 1 == kBirdTable.size() ? " or " : ", ";
        names += kBirdTable[i].name;
    }
    return names;
}

using engine::Json;

// Writes *out only once each check has passed; a refused time leaves the level's default of 0 in
// place.
bool ReadTime(ContentFields& f, const Json& object, const std::string& where, float* out) {
    const Json* value = f.Required(object, where, "time");
    if (!value) return false;
    const std::string field = ContentFields::Path(where, "time");
    if (!value->is_number()) return f.Fail(field, Shown(*value) + " is not a number of seconds");
    const double seconds = value->get<double>();
    // Infinity equals its own floor, so the isfinite test has to catch it. 60.0 passes, while 60.5
    // is refused because its floor is 60.
    if (!std::isfinite(seconds) || seconds != std::floor(seconds)) {
        return f.Fail(field, Shown(*value) + " is not a whole number of seconds");
    }
    if (seconds < 1.0) return f.Fail(field, Shown(*value) + " is not a positive number of seconds");
    // The limit itself is accepted. Whole numbers up to 3600 are exact in a float, so the
    // narrowing below loses nothing.
    if (seconds > LevelCatalog::kLongestTime) {
        return f.Fail(field, Shown(*value) + " is longer than " + std::to_string(LevelCatalog::kLongestTime) + " seconds");
    }
    *out = static_cast<float>(seconds);
    return true;
}

// Entries gather in a local list that is moved to *out only after the last check, so a fault
// halfway through leaves *out untouched.
bool ReadTargets(ContentFields& f, const Json& object, const std::string& where, std::vector<BirdClass>* out) {
    const Json* list = f.Array(object, where, "targetBirds");
    if (!list) return false;
    const std::string listField = ContentFields::Path(where, "targetBirds");
    std::vector<BirdClass> targets;
    bool anyRequired = false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = ContentFields::Path(listField, i);
        if (!f.Object(entry, at, {"BirdType", "Count"})) return false;
        std::string name;
        if (!f.Text(entry, at, "BirdType", &name)) return false;
        const std::optional<Birds> kind = BirdsFromName(name);
        if (!kind) {
            return f.Fail(ContentFields::Path(at, "BirdType"),
                          "\"" + engine::Excerpt(name) + "\" is not a bird (" + BirdNames() + ")");
        }
        // Each entry starts a spawn routine of its own, so a repeated kind would double its flock.
        for (const BirdClass& earlier : targets) {
            // Compares with the entries already accepted. These are all of different kinds, so the
            // list cannot grow past the number of bird kinds before a repeat is refused.
            if (earlier.BirdType == *kind) {
                return f.Fail(ContentFields::Path(at, "BirdType"), "\"" + engine::Excerpt(name) + "\" is listed twice");
            }
        }
        BirdClass target;
        target.BirdType = *kind;
        // A Count of 0 is accepted here; whether the level as a whole asks for anything is decided
        // after the loop.
        if (!f.Integer(entry, at, "Count", 0, LevelCatalog::kMostBirds, &target.Count)) return false;
        // Stays true once set: counts of 0, 3, 0 pass. An empty list never sets it, so it is
        // refused by the same check as a list of zeros.
        anyRequired = anyRequired || target.Count > 0;
        targets.push_back(target);
    }
    // With every target 0 a level is won without a shot and its score of 0 would read as an
    // open level in the progress document.
    if (!anyRequired) return f.Fail(listField, "no bird has a positive Count; a level needs a target");
    *out = std::move(targets);
    return true;
}

// Unlike the targets, repeated awards are kept, in the order of the file.
bool ReadAwards(ContentFields& f, const Json& object, const std::string& where, std::vector<AwardBoxType>* out) {
    const Json* list = f.Array(object, where, "defaultAwards");
    if (!list) return false;
    const std::string listField = ContentFields::Path(where, "defaultAwards");
    std::vector<AwardBoxType> awards;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        // The type is tested before the text is taken, so a number or an object ends up as nullopt
        // and gets the same message as an unknown name.
        const std::optional<AwardBoxType> kind =
            entry.is_string() ? AwardBoxTypeFromName(entry.get<std::string>()) : std::nullopt;
        if (!kind) return f.Fail(ContentFields::Path(listField, i), Shown(entry) + " is not an award (time, explode or score)");
        awards.push_back(*kind);
    }
    *out = std::move(awards);
    return true;
}

// Appends straight to *out, so after a fault it holds the entries read so far; LoadLevelCatalog
// then drops the whole level.
bool ReadLockGuns(ContentFields& f, const Json& object, const std::string& where, std::vector<gun>* out) {
    out->clear();
    // An absent field is a success with an empty list, which is why *out is cleared first. A field
    // that is present must pass all the checks below.
    if (!engine::Member(object, "lockGun")) return true;
    const Json* list = f.Array(object, where, "lockGun");
    if (!list) return false;
    const std::string listField = ContentFields::Path(where, "lockGun");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = ContentFields::Path(listField, i);
        if (!f.Object(entry, at, {"DefaultGun", "DefaultAmmu"})) return false;
        std::string name;
        if (!f.Text(entry, at, "DefaultGun", &name)) return false;
        const std::optional<gunType> type = gunTypeFromName(name);
        // none and fireBTN are values of gunType but not weapons, so a name that resolves to
        // either is refused like an unknown one.
        if (!type || *type == gunType::none || *type == gunType::fireBTN) {
            return f.Fail(ContentFields::Path(at, "DefaultGun"),
                          "\"" + engine::Excerpt(name) + "\" is not a weapon (tirkaman, colt, shotgun, ak47 or m4)");
        }
        gun entryGun;
        entryGun.DefaultGun = *type;
        if (!f.Integer(entry, at, "DefaultAmmu", 0, 1000000, &entryGun.DefaultAmmu)) return false;
        out->push_back(entryGun);
    }
    return true;
}

// The && chain stops at the first reader that fails, so the later ones do not run and the message
// stays that of the first fault. lockGun is among the listed keys although a level may omit it.
bool ReadLevel(ContentFields& f, const Json& object, const std::string& where, LevelDefinder* level) {
    return f.Object(object, where, {"time", "targetBirds", "defaultAwards", "lockGun"}) &&
           ReadTime(f, object, where, &level->time) && ReadTargets(f, object, where, &level->targetBirds) &&
           ReadAwards(f, object, where, &level->defaultAwards) && ReadLockGuns(f, object, where, &level->lockGun);
}

}  // namespace

// Everything is read into a local catalog that replaces *catalog in one move at the end, so a
// failed load cannot leave a mix of old and new levels.
bool LoadLevelCatalog(const std::filesystem::path& file, LevelCatalog* catalog, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.string(), error);
    if (!f.Object(*document, "", {"groups"})) return false;
    const Json* groups = f.Array(*document, "", "groups");
    if (!groups) return false;
    // This count must be settled before the loop: loaded.groups is a fixed array of kGroups, and g
    // indexes it unchecked.
    if (groups->size() != LevelCatalog::kGroups) {
        return f.Fail("groups", "holds " + std::to_string(groups->size()) + " groups, not " +
                                    std::to_string(LevelCatalog::kGroups));
    }
    LevelCatalog loaded;
    for (std::size_t g = 0; g < groups->size(); ++g) {
        const Json& levels = (*groups)[g];
        const std::string groupField = ContentFields::Path("groups", g);
        if (!levels.is_array()) return f.Fail(groupField, "must be a list of levels, not " + Shown(levels));
        if (levels.size() != LevelCatalog::kLevelsPerGroup) {
            return f.Fail(groupField, "holds " + std::to_string(levels.size()) + " levels, not " +
                                          std::to_string(LevelCatalog::kLevelsPerGroup));
        }
        for (std::size_t l = 0; l < levels.size(); ++l) {
            LevelDefinder level;
            // Both numbers are zero-based positions: the fifth record of the third list becomes
            // group 2, level 4.
            level.group = static_cast<int>(g);
            level.level = static_cast<int>(l);
            if (!ReadLevel(f, levels[l], ContentFields::Path(groupField, l), &level)) return false;
            // Appending in file order keeps a level's index in its group equal to its level
            // number.
            loaded.groups[g].push_back(std::move(level));
        }
    }
    *catalog = std::move(loaded);
    return true;
}
