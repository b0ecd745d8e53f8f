// Loading the birds' authored values strictly: a missing or out-of-range value names its field.
#include "scenes/birds_content.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/data/json.h"

namespace {

using engine::Json;

// Turns a JSON file into a BirdsContent, accepting it only when each field it asks for is present,
// of the right type and within its limits. Reader's methods check the fields and, on a mistake,
// write a message with the file name and the field's path through Fail. LoadBirdsContent chains
// them with short-circuiting tests, so the first mistake ends the load and its message is the one
// kept. Values gather in a local BirdsContent that is copied to the caller after the last check,
// so a failed load leaves the caller's content as it was.
struct Reader {
    std::string file;
    std::string* error = nullptr;

    // Returns false every time, so a check can record its message and leave in one return
    // statement. The error pointer is dereferenced without a test and must not be null.
    bool Fail(const std::string& field, const std::string& what) {
        *error = file + ": " + field + " " + what;
        return false;
    }

    // The where argument is the parent's path with its trailing dot and serves only the message:
    // "awards." and "colors" are reported as "awards.colors". A null result means the error is
    // already written, so callers only have to stop.
    const Json* Object(const Json& parent, const std::string& field, const std::string& where) {
        const Json* value = engine::Member(parent, field);
        if (!value || !value->is_object()) {
            Fail(where + field, "must be an object");
            return nullptr;
        }
        return value;
    }

    bool Number(const Json& object, const std::string& field, const std::string& where, float min, float max,
                float* out) {
        const Json* value = engine::Member(object, field);
        if (!value || !value->is_number()) return Fail(where + field, "must be a number");
        // Compared as a double before narrowing to float, so a value such as 1e300 is refused by
        // its limit and never reaches the cast.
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
        // Read as long long so that 5000000000 is compared at its true size and refused; read as
        // an int it would be altered before the check.
        const long long number = value->get<long long>();
        if (number < min || number > max) {
            return Fail(where + field, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
        }
        *out = static_cast<int>(number);
        return true;
    }

    // Components are stored as they pass, so a bad third number leaves the first two already
    // written to out. They have no limits here beyond being finite; Colour adds its own.
    bool Vector(const Json& object, const std::string& field, const std::string& where, engine::Vector3* out) {
        const Json* value = engine::Member(object, field);
        if (!value || !value->is_array() || value->size() != 3) return Fail(where + field, "must be three numbers");
        for (size_t i = 0; i < 3; ++i) {
            const Json& c = (*value)[i];
            if (!c.is_number() || !std::isfinite(c.get<double>())) return Fail(where + field, "must be three numbers");
            (*out)[static_cast<int>(i)] = c.get<float>();
        }
        return true;
    }

    bool Colour(const Json& object, const std::string& field, const std::string& where, engine::Color* out) {
        // Read into a local first, so out changes only when all three channels pass. The array
        // must hold exactly three numbers, so alpha cannot come from the file and is set to 1.
        engine::Vector3 rgb{0.0f, 0.0f, 0.0f};
        if (!Vector(object, field, where, &rgb)) return false;
        for (int i = 0; i < 3; ++i) {
            if (rgb[i] < 0.0f || rgb[i] > 1.0f) return Fail(where + field, "must hold three values from 0 to 1");
        }
        *out = engine::Color{rgb.x, rgb.y, rgb.z, 1.0f};
        return true;
    }

    bool Flock(const Json& spawn, const std::string& field, bool offsets, BirdsManager::FlockSpawn* out) {
        const Json* o = Object(spawn, field, "spawn.");
        if (!o) return false;
        const std::string where = "spawn." + field + ".";
        if (!Integer(*o, "cap", where, 0, 1000, &out->cap) ||
            !Number(*o, "spawnWait", where, 0.01f, 600.0f, &out->spawnWait) ||
            !Number(*o, "fullWait", where, 0.01f, 600.0f, &out->fullWait) ||
            !Number(*o, "speed", where, 0.0f, 1000.0f, &out->speed) ||
            !Number(*o, "health", where, 1.0f, 100000.0f, &out->health)) {
            return false;
        }
        // Without offsets the two fields are neither asked for nor reported, and minOffset and
        // maxOffset keep the values they had in out. The seagull flock is read this way.
        if (!offsets) return true;
        if (!Number(*o, "minOffset", where, -1000.0f, 1000.0f, &out->minOffset) ||
            !Number(*o, "maxOffset", where, -1000.0f, 1000.0f, &out->maxOffset)) {
            return false;
        }
        // Equal offsets are accepted; only a reversed pair such as 5 and 3 is refused.
        if (out->minOffset > out->maxOffset) return Fail(where + "minOffset", "must not exceed maxOffset");
        return true;
    }

    bool Look(const Json& looks, const std::string& field, BirdLook* out) {
        const Json* o = Object(looks, field, "looks.");
        if (!o) return false;
        const std::string where = "looks." + field + ".";
        return Number(*o, "length", where, 0.01f, 100.0f, &out->length) &&
               Number(*o, "radius", where, 0.01f, 100.0f, &out->radius) && Colour(*o, "color", where, &out->color);
    }

    // The pool may not be smaller than atLeast: with a cap of 12, a pool of 10 fails and 12
    // passes. A flock with a cap of 0 may have an empty pool.
    bool Pool(const Json& pools, const std::string& field, int atLeast, int* out) {
        if (!Integer(pools, field, "pools.", 0, 1000, out)) return false;
        if (*out < atLeast) return Fail("pools." + field, "must hold at least the cap of " + std::to_string(atLeast));
        return true;
    }
};

}  // namespace

bool LoadBirdsContent(const std::filesystem::path& file, BirdsContent* content, std::string* error) {
    Reader r{file.filename().string(), error};
    std::ifstream in(file, std::ios::binary);
    if (!in) return r.Fail("the file", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    const std::optional<Json> document = engine::ParseJson(text.str(), &reason);
    if (!document || !document->is_object()) return r.Fail("the file", "is not a JSON object: " + reason);
    const Json& doc = *document;

    BirdsContent c;
    // Each section is looked up only if the one before it was found, so the message names the
    // first missing section and no null parent is dereferenced. A null colours therefore stands
    // for a failure anywhere in the chain.
    const Json* layers = r.Object(doc, "layers", "");
    const Json* pools = layers ? r.Object(doc, "pools", "") : nullptr;
    const Json* spawn = pools ? r.Object(doc, "spawn", "") : nullptr;
    const Json* looks = spawn ? r.Object(doc, "looks", "") : nullptr;
    const Json* effects = looks ? r.Object(doc, "effects", "") : nullptr;
    const Json* awards = effects ? r.Object(doc, "awards", "") : nullptr;
    const Json* colours = awards ? r.Object(*awards, "colors", "awards.") : nullptr;
    if (!colours) return false;

    const Json* eagle = r.Object(*spawn, "eagle", "spawn.");
    if (!eagle) return false;
    // The order matters: the three Flock calls must come before the Pool calls, which take the
    // caps just read as their minimum. Moved ahead of them, the pools would be checked against
    // default caps. Eagles, feathers and explosions have no cap here and need at least one object.
    if (!r.Integer(*layers, "birds", "layers.", 0, 31, &c.birdLayer) ||
        !r.Integer(*layers, "awards", "layers.", 0, 31, &c.awardLayer) ||
        !r.Integer(*layers, "effects", "layers.", 0, 31, &c.effectLayer) ||
        !r.Flock(*spawn, "pigeon", true, &c.pigeonSpawn) || !r.Flock(*spawn, "crow", true, &c.crowSpawn) ||
        !r.Flock(*spawn, "seagull", false, &c.seagullSpawn) ||
        !r.Integer(*eagle, "minWait", "spawn.eagle.", 0, 600, &c.eagleSpawn.minWait) ||
        !r.Integer(*eagle, "maxWait", "spawn.eagle.", 1, 600, &c.eagleSpawn.maxWait) ||
        !r.Number(*eagle, "pigeonHuntSpeed", "spawn.eagle.", 0.1f, 1000.0f, &c.eagleSpawn.pigeonHuntSpeed) ||
        !r.Number(*eagle, "crowHuntSpeed", "spawn.eagle.", 0.1f, 1000.0f, &c.eagleSpawn.crowHuntSpeed) ||
        !r.Pool(*pools, "pigeons", c.pigeonSpawn.cap, &c.pigeons) || !r.Pool(*pools, "crows", c.crowSpawn.cap, &c.crows) ||
        !r.Pool(*pools, "seagulls", c.seagullSpawn.cap, &c.seagulls) || !r.Pool(*pools, "eagles", 1, &c.eagles) ||
        !r.Pool(*pools, "feathers", 1, &c.feathers) || !r.Pool(*pools, "explosions", 1, &c.explosions) ||
        !r.Look(*looks, "pigeon", &c.pigeon) || !r.Look(*looks, "crow", &c.crow) ||
        !r.Look(*looks, "seagull", &c.seagull) || !r.Look(*looks, "eagle", &c.eagle) ||
        !r.Number(*effects, "featherTime", "effects.", 0.0f, 60.0f, &c.featherTime) ||
        !r.Number(*effects, "featherSize", "effects.", 0.01f, 100.0f, &c.featherSize) ||
        !r.Colour(*effects, "featherColor", "effects.", &c.featherColor) ||
        !r.Number(*effects, "explosionTime", "effects.", 0.0f, 60.0f, &c.explosionTime) ||
        !r.Number(*effects, "explosionRadius", "effects.", 0.1f, 1000.0f, &c.explosionRadius) ||
        !r.Colour(*effects, "explosionColor", "effects.", &c.explosionColor) ||
        !r.Vector(*awards, "maker", "awards.", &c.awardMaker) ||
        !r.Number(*awards, "boxSize", "awards.", 0.01f, 100.0f, &c.boxSize) ||
        !r.Colour(*colours, "time", "awards.colors.", &c.timeBoxColor) ||
        !r.Colour(*colours, "explode", "awards.colors.", &c.explosionBoxColor) ||
        !r.Colour(*colours, "score", "awards.colors.", &c.scoreBoxColor)) {
        return false;
    }
    // Each wait has passed its own limits, but the pair must also leave a gap: 5 and 6 pass, while
    // 5 and 5 are refused.
    if (c.eagleSpawn.maxWait <= c.eagleSpawn.minWait) {
        return r.Fail("spawn.eagle.maxWait", "must be greater than minWait");
    }
    *content = c;
    return true;
}
