// Loading the birds' authored values strictly: a missing or out-of-range value names its field.
#include "birds/birds_content.h"

#include "content/content_fields.h"
#include "content/content_file.h"

namespace {

using engine::Json;

// Reads three numbers as red, green and blue and refuses a value outside 0 to 1, naming the field.
// The file gives no alpha; it is set to 1 here. *out is written only on success.
bool Colour(ContentFields& f, const Json& object, const std::string& where, std::string_view name, engine::Color* out) {
    engine::Vector3 rgb{0.0f, 0.0f, 0.0f};
    if (!f.Vector3(object, where, name, &rgb)) return false;
    for (int i = 0; i < 3; ++i) {
        if (rgb[i] < 0.0f || rgb[i] > 1.0f) return f.Fail(ContentFields::Path(where, name), "must hold three values from 0 to 1");
    }
    *out = engine::Color{rgb.x, rgb.y, rgb.z, 1.0f};
    return true;
}

// Fills one flock kind's numbers from "spawn.<name>". The checks are chained with ||, so reading
// stops at the first bad field. *out may then be partly filled, which is harmless because the
// loader passes a slot of its local copy.
bool Flock(ContentFields& f, const Json& spawn, std::string_view name, bool offsets, BirdsManager::FlockSpawn* out) {
    const Json* o = f.Record(spawn, "spawn", name);
    if (!o) return false;
    const std::string where = ContentFields::Path("spawn", name);
    if (!f.Integer(*o, where, "cap", 0, 1000, &out->cap) ||
        !f.Number(*o, where, "spawnWait", 0.01f, 600.0f, &out->spawnWait) ||
        !f.Number(*o, where, "fullWait", 0.01f, 600.0f, &out->fullWait) ||
        !f.Number(*o, where, "speed", 0.0f, 1000.0f, &out->speed) ||
        !f.Number(*o, where, "health", 1.0f, 100000.0f, &out->health)) {
        return false;
    }
    // Kinds without a target box stop here: their offsets keep the defaults, and the file need not
    // list them.
    if (!offsets) return true;
    if (!f.Number(*o, where, "minOffset", -1000.0f, 1000.0f, &out->minOffset) ||
        !f.Number(*o, where, "maxOffset", -1000.0f, 1000.0f, &out->maxOffset)) {
        return false;
    }
    // Equal offsets are accepted: -5 and -5 pass, 5 and -5 fail.
    if (out->minOffset > out->maxOffset) return f.Fail(ContentFields::Path(where, "minOffset"), "must not exceed maxOffset");
    return true;
}

bool Look(ContentFields& f, const Json& looks, std::string_view name, BirdLook* out) {
    const Json* o = f.Record(looks, "looks", name);
    if (!o) return false;
    const std::string where = ContentFields::Path("looks", name);
    return f.Number(*o, where, "length", 0.01f, 100.0f, &out->length) &&
           f.Number(*o, where, "radius", 0.01f, 100.0f, &out->radius) && Colour(f, *o, where, "color", &out->color);
}

// Checks in two steps, so the message fits the mistake: first the general range of 0 to 1000, then
// the caller's minimum. With a cap of 12, a pool of 10 passes the first and fails the second.
bool Pool(ContentFields& f, const Json& pools, std::string_view name, int atLeast, int* out) {
    if (!f.Integer(pools, "pools", name, 0, 1000, out)) return false;
    if (*out < atLeast) {
        return f.Fail(ContentFields::Path("pools", name), "must hold at least the cap of " + std::to_string(atLeast));
    }
    return true;
}

}  // namespace

bool LoadBirdsContent(const std::filesystem::path& file, BirdsContent* content, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.string(), error);
    const Json& doc = *document;
    if (!f.Object(doc, "")) return false;

    // Everything is read into this local value and copied to *content only after the last check,
    // so a failure at any point leaves the caller's content untouched.
    BirdsContent c;
    // Each section is looked up only if the one before it was found, so the search ends at the
    // first missing section. A non-null "colours" therefore proves that all the sections above it
    // exist, and the single test below covers them.
    const Json* layers = f.Record(doc, "", "layers");
    const Json* pools = layers ? f.Record(doc, "", "pools") : nullptr;
    const Json* spawn = pools ? f.Record(doc, "", "spawn") : nullptr;
    const Json* looks = spawn ? f.Record(doc, "", "looks") : nullptr;
    const Json* effects = looks ? f.Record(doc, "", "effects") : nullptr;
    const Json* awards = effects ? f.Record(doc, "", "awards") : nullptr;
    const Json* colours = awards ? f.Record(*awards, "awards", "colors") : nullptr;
    if (!colours) return false;

    // The eagle's record is fetched by its own name because it holds waits and hunt speeds instead
    // of flock numbers; the row loop below reads flock kinds only.
    const Json* eagle = f.Record(*spawn, "spawn", "eagle");
    if (!eagle) return false;
    if (!f.Integer(*layers, "layers", "birds", 0, 31, &c.birdLayer) ||
        !f.Integer(*layers, "layers", "awards", 0, 31, &c.awardLayer) ||
        !f.Integer(*layers, "layers", "effects", 0, 31, &c.effectLayer)) {
        return false;
    }
    // This pass has to come before the pools are read, since each flock's cap is the minimum size
    // of its pool. A new flock kind in the bird table is picked up here without further code, but
    // the file must then have its record.
    for (size_t row = 0; row < kBirdKinds; ++row) {
        const BirdKind& bird = kBirdTable[row];
        if (bird.Flock() && !Flock(f, *spawn, bird.name, bird.spawn == BirdSpawn::flockInBox, &c.kinds[row].spawn)) return false;
    }
    if (!f.Integer(*eagle, "spawn.eagle", "minWait", 0, 600, &c.eagleSpawn.minWait) ||
        !f.Integer(*eagle, "spawn.eagle", "maxWait", 1, 600, &c.eagleSpawn.maxWait) ||
        !f.Number(*eagle, "spawn.eagle", "pigeonHuntSpeed", 0.1f, 1000.0f, &c.eagleSpawn.pigeonHuntSpeed) ||
        !f.Number(*eagle, "spawn.eagle", "crowHuntSpeed", 0.1f, 1000.0f, &c.eagleSpawn.crowHuntSpeed)) {
        return false;
    }
    for (size_t row = 0; row < kBirdKinds; ++row) {
        // A flock's pool holds at least its cap; a kind released its own way, one member.
        const int atLeast = kBirdTable[row].Flock() ? c.kinds[row].spawn.cap : 1;
        // The pool's key is the table name with an "s" added, so a kind named "crow" is read from
        // "crows". Renaming a row in the table therefore changes the keys expected in the file.
        if (!Pool(f, *pools, std::string(kBirdTable[row].name) + "s", atLeast, &c.kinds[row].pool)) return false;
    }
    // At least one of each is required, so neither effect's pool can be configured empty.
    if (!Pool(f, *pools, "feathers", 1, &c.feathers) || !Pool(f, *pools, "explosions", 1, &c.explosions)) return false;
    for (size_t row = 0; row < kBirdKinds; ++row) {
        if (!Look(f, *looks, kBirdTable[row].name, &c.kinds[row].look)) return false;
    }
    // The lifetimes may be 0, but the sizes and the explosion's radius have a minimum above 0.
    if (!f.Number(*effects, "effects", "featherTime", 0.0f, 60.0f, &c.featherTime) ||
        !f.Number(*effects, "effects", "featherSize", 0.01f, 100.0f, &c.featherSize) ||
        !Colour(f, *effects, "effects", "featherColor", &c.featherColor) ||
        !f.Number(*effects, "effects", "explosionTime", 0.0f, 60.0f, &c.explosionTime) ||
        !f.Number(*effects, "effects", "explosionRadius", 0.1f, 1000.0f, &c.explosionRadius) ||
        !Colour(f, *effects, "effects", "explosionColor", &c.explosionColor) ||
        !f.Vector3(*awards, "awards", "maker", &c.awardMaker) ||
        !f.Number(*awards, "awards", "boxSize", 0.01f, 100.0f, &c.boxSize) ||
        !Colour(f, *colours, "awards.colors", "time", &c.timeBoxColor) ||
        !Colour(f, *colours, "awards.colors", "explode", &c.explosionBoxColor) ||
        !Colour(f, *colours, "awards.colors", "score", &c.scoreBoxColor)) {
        return false;
    }
    // Compared only after both were read, since their separate ranges overlap: 5 and 5 pass those
    // ranges but are refused here. Unlike the flock offsets, equal values are not allowed, so the
    // wait always has a span of at least one.
    if (c.eagleSpawn.maxWait <= c.eagleSpawn.minWait) {
        return f.Fail("spawn.eagle.maxWait", "must be greater than minWait");
    }
    *content = c;
    return true;
}
