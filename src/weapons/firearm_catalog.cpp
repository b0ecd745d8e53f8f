// Loading the weapons' authored values strictly: a missing or out-of-range value names its field.
#include "weapons/firearm_catalog.h"

#include "content/content_fields.h"
#include "content/content_file.h"

namespace {

using engine::Json;

// The physics layers a shot meets, as the bit mask the ray cast takes.
bool Mask(ContentFields& f, const Json& object, const std::string& where, std::string_view name, std::uint32_t* out) {
    const Json* list = f.Array(object, where, name);
    if (!list) return false;
    const std::string field = ContentFields::Path(where, name);
    // An empty list would give mask 0, which selects no layer at all, so it is refused.
    if (list->empty()) return f.Fail(field, "must list layers");
    std::uint32_t mask = 0;
    for (const Json& layer : *list) {
        // The type is tested before the value is read, and the value is read as long long so that
        // 4294967296 is not narrowed to 0 and accepted.
        if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31) {
            return f.Fail(field, "must list layers from 0 to 31");
        }
        // Layers 0, 8 and 9 give 1 + 256 + 512 = 769. A layer listed twice sets the same bit
        // again, and the limit of 31 keeps the shift inside the 32 bits.
        mask |= 1u << layer.get<int>();
    }
    *out = mask;
    // The mask is handed out only after each layer has passed, so a failure leaves the caller's
    // value as it was.
    return true;
}

// The chain stops at the first field that fails, and the fields after it keep their defaults. The
// two animation speeds must be above 0 because Gun's recoil loops run until the target is reached,
// and a speed of 0 would never get there.
bool ReadFirearm(ContentFields& f, const Json& object, const std::string& where, FirearmValues* out) {
    return f.Flag(object, where, "RepeatGun", &out->RepeatGun) &&
           f.Number(object, where, "delayBetweenShots", 0.0f, 10.0f, &out->delayBetweenShots) &&
           f.Number(object, where, "GunAnimaSpeed_Back", 0.01f, 1000.0f, &out->GunAnimaSpeed_Back) &&
           f.Number(object, where, "GunAnimaSpeed_Front", 0.01f, 1000.0f, &out->GunAnimaSpeed_Front) &&
           f.Number(object, where, "winceAmount", 0.0f, 10.0f, &out->winceAmount) &&
           f.Integer(object, where, "SndIndex", 0, 16, &out->SndIndex) &&
           Mask(f, object, where, "GunShotLayers", &out->GunShotMask) &&
           f.Vector3(object, where, "muzzle", &out->muzzle);
}

bool ReadWeapon(ContentFields& f, const Json& object, const std::string& where, std::size_t index, WeaponEntry* entry) {
    std::string name;
    if (!f.Text(object, where, "type", &name)) return false;
    const std::optional<gunType> type = gunTypeFromName(name);
    // The catalog is indexed by gunType, so the named type must match the entry's place in the
    // list. The cast turns a negative enumerator into a huge number that equals no index.
    if (!type || static_cast<std::size_t>(*type) != index) {
        return f.Fail(ContentFields::Path(where, "type"), "must be the weapon of gunType " + std::to_string(index));
    }
    entry->type = *type;
    if (!f.Text(object, where, "tag", &entry->tag)) return false;
    // GunManager chooses between slingshot and firearm handling by tag, so an empty tag is refused
    // here.
    if (entry->tag.empty()) return f.Fail(ContentFields::Path(where, "tag"), "must be the weapon object's tag");
    // A LoadTime of 0 is valid: the loops in GunManager::ChangeGun then do not run and the final
    // pose is set at once.
    if (!f.Vector3(object, where, "position", &entry->position) ||
        !f.Vector3(object, where, "rotation", &entry->rotation) ||
        !f.Number(object, where, "LoadTime", 0.0f, 5.0f, &entry->LoadTime) ||
        !f.Number(object, where, "LoadSpeed", 0.0f, 1000.0f, &entry->LoadSpeed) ||
        !f.Integer(object, where, "Ammu", 0, 100000, &entry->Ammu)) {
        return false;
    }
    // The slingshot throws stones; its values are the slingshot section's.
    if (entry->type == gunType::tirkaman) return true;
    const Json* firearm = f.Record(object, where, "firearm");
    // The null test must stay in front, since ReadFirearm takes the record by reference.
    return firearm && ReadFirearm(f, *firearm, ContentFields::Path(where, "firearm"), &entry->firearm);
}

bool ReadSlingshot(ContentFields& f, const Json& slingshot, SlingshotValues* s) {
    const std::string where = "slingshot";
    // The lower limits refuse an empty stone pool, a stone without mass or size and a throw that
    // takes no time, while a drawTime of 0 is accepted.
    return f.Integer(slingshot, where, "stones", 1, 100, &s->stones) &&
           f.Vector3(slingshot, where, "StonePos", &s->StonePos) &&
           f.Number(slingshot, where, "stoneMass", 0.01f, 1000.0f, &s->stoneMass) &&
           f.Number(slingshot, where, "stoneRadius", 0.01f, 10.0f, &s->stoneRadius) &&
           f.Number(slingshot, where, "DeactiveTime", 0.05f, 60.0f, &s->DeactiveTime) &&
           f.Integer(slingshot, where, "stoneLayer", 0, 31, &s->stoneLayer) &&
           f.Number(slingshot, where, "drawTime", 0.0f, 5.0f, &s->drawTime) &&
           f.Number(slingshot, where, "throwTime", 0.01f, 5.0f, &s->throwTime);
}

}  // namespace

// Reads into a local catalog and assigns it to the caller's only when the weapons and the
// slingshot have all passed. A failed load therefore leaves the caller's catalog unchanged.
bool LoadFirearmCatalog(const std::filesystem::path& file, FirearmCatalog* catalog, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.string(), error);
    if (!f.Object(*document, "")) return false;

    FirearmCatalog loaded;
    const Json* weapons = f.Array(*document, "", "weapons");
    if (!weapons) return false;
    // Comparing sizes first keeps the index below within the list, and it refuses a sixth entry
    // instead of ignoring it.
    if (weapons->size() != loaded.weapons.size()) return f.Fail("weapons", "must list the five weapons in gunType order");
    for (std::size_t i = 0; i < loaded.weapons.size(); ++i) {
        const std::string where = ContentFields::Path("weapons", i);
        const Json& object = (*weapons)[i];
        if (!f.Object(object, where) || !ReadWeapon(f, object, where, i, &loaded.weapons[i])) return false;
    }
    const Json* slingshot = f.Record(*document, "", "slingshot");
    if (!slingshot || !ReadSlingshot(f, *slingshot, &loaded.slingshot)) return false;
    *catalog = loaded;
    return true;
}
