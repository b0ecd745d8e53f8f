// Building the gun inventory document for tests.
#include "support/gun_document.h"

#include "platform/data/json.h"

namespace testing_support {

// Writes each record as an object with its numbers turned into strings, so an ammo of 30 becomes
// "30", and keeps the order of the records. No records give an empty "AllGuns" array. The keys are
// spelled out here, so a renamed key in the document must be changed here too.
std::string GunDocument(const std::vector<GunRecord>& records) {
    engine::Json guns = engine::Json::array();
    for (const GunRecord& r : records) {
        engine::Json entry = engine::Json::object();
        entry["type"] = std::string(Name(r.type));
        entry["defaultAmmo"] = std::to_string(r.ammo);
        entry["state"] = std::string(Name(r.state));
        entry["price"] = std::to_string(r.price);
        entry["GunUnlockGroup"] = std::to_string(r.unlockGroup);
        entry["newAmmoPrice"] = std::to_string(r.ammoPrice);
        guns.push_back(std::move(entry));
    }
    engine::Json document = engine::Json::object();
    document["AllGuns"] = std::move(guns);
    return engine::DumpJson(document);
}

}  // namespace testing_support
