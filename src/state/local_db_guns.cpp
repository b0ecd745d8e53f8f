// LocalDB's gun inventory operations. Each reads the document under "GunsInfo" afresh, works
// on it, and when it changes something writes the whole document back at once, in compact
// form with its members in their order.
#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/data/json.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "state/local_db.h"
#include "state/stored_document.h"
#include "state/stored_number.h"

using engine::Json;

namespace {

// The scene where a purchase also changes the weapons in hand.
constexpr const char* kLevelScene = "Main";

// Gives an owned string of the name, for subscripts on a Json object.
std::string Key(StrKey key) { return std::string(Name(key)); }

std::optional<Json> LoadGuns(std::string_view operation) {
    return LoadStoredDocument(StoredDocument::guns, operation);
}

// The subscript relies on a document from LoadGuns, whose shape check has already made sure that
// AllGuns is there and is a list.
Json& Entries(Json& document) { return document[Key(StrKey::AllGuns)]; }

// A weapon with an empty name matches no entry. Without that test it would match an entry whose
// type is an empty text, which the shape check lets through.
bool IsEntryOf(const Json& entry, gunType weapon) {
    const std::string_view name = Name(weapon);
    return !name.empty() && entry.is_object() &&
           engine::MemberText(entry, Name(StrKey::type)) == name;
}

// Reads use the weapon's first entry.
const Json* FirstEntry(Json& document, gunType weapon) {
    // The pointer returned leads into the caller's document, so it may be used only while that
    // document lives and its list is unchanged.
    for (const Json& entry : Entries(document)) {
        if (IsEntryOf(entry, weapon)) return &entry;
    }
    return nullptr;
}

// A result of 0 does not tell the cases apart: the document could not be loaded, the weapon has no
// entry, or the stored number is 0.
std::int32_t FirstEntryNumber(gunType weapon, StrKey member, std::string_view operation) {
    std::optional<Json> document = LoadGuns(operation);
    if (!document) return 0;
    const Json* entry = FirstEntry(*document, weapon);
    return entry ? engine::JsonAsInt(engine::Member(*entry, Name(member))) : 0;
}

// Callers open a StoreGroup before this write and take their result from its Commit, so the write
// itself reports nothing.
void Store(const Json& document) { LocalDB::GunsInfo(engine::DumpJson(document)); }

}  // namespace

// This is a read that can also write: a locked weapon whose group has opened is stored as
// readyForShop on the way, and GunBtn is announced.
gunState LocalDB::ReturnGunState(gunType weapon) {
    std::optional<Json> document = LoadGuns("LocalDB.ReturnGunState");
    if (!document) return gunState::locked;
    const Json* entry = FirstEntry(*document, weapon);
    if (!entry) return gunState::locked;

    std::string state = engine::MemberText(*entry, Name(StrKey::state));
    // Kept as text because it is compared with the GroupNo text, while IsGroupOpen gets the
    // number. For group 2, IsGroupOpen looks at the levels of group 1 and refuses while one of
    // them is still "-1" or "0".
    const std::string unlockGroup = engine::MemberText(*entry, Name(StrKey::GunUnlockGroup));
    // Asking is what unlocks: the weapon's group must be the selected one and open.
    if (state == Name(gunState::locked) && GroupNo() == unlockGroup &&
        IsGroupOpen(engine::JsonAsInt(engine::Member(*entry, Name(StrKey::GunUnlockGroup))))) {
        // ChangeGunState loads and stores a document of its own, so the entry held here still says
        // locked. The local text is therefore set by hand to give the new state.
        ChangeGunState(weapon, gunState::readyForShop);
        state = Name(gunState::readyForShop);
    }
    // The shape check does not restrict the state text, so a name that is no gunState can get this
    // far.
    if (const std::optional<gunState> known = gunStateFromName(state)) return *known;
    engine::Debug::LogError("LocalDB.ReturnGunState: weapon \"" + std::string(Name(weapon)) +
                            "\" has the unknown state \"" + state + "\"; it counts as locked");
    return gunState::locked;
}

bool LocalDB::ChangeGunState(gunType newGun, gunState state) {
    std::optional<Json> document = LoadGuns("LocalDB.ChangeGunState");
    if (!document) return false;
    // Every entry of the weapon gets the state, so duplicates stay in step although reads look at
    // the first one alone.
    for (Json& entry : Entries(*document)) {
        if (IsEntryOf(entry, newGun)) entry[Key(StrKey::state)] = std::string(Name(state));
    }
    // Stored and announced even when no entry matched.
    engine::StoreGroup change;
    Store(*document);
    engine::PlayerPrefs::AfterCommit([] { OnUIChanged.Raise(UIType::GunBtn, std::string()); });
    return change.Commit();
}

bool LocalDB::TryBuyThisGun(gunType newGun) {
    constexpr std::string_view kOperation = "LocalDB.TryBuyThisGun";
    std::optional<Json> document = LoadGuns(kOperation);
    if (!document) return false;
    // The balance is read after LoadGuns on purpose: loading a damaged document can restore the
    // coins from the last good copy, and a balance read earlier would then be out of date.
    const std::optional<std::int32_t> coins =
        ParseForOperation(PlayerCoin(), kOperation, "the coin balance");
    if (!coins) return false;

    // Takes the first entry the player can afford. With 400 coins and entries at 500 and 300, the
    // first is passed over and price becomes 300. It stays empty when no entry matches or none is
    // affordable.
    std::optional<std::int32_t> price;
    for (const Json& entry : Entries(*document)) {
        if (!IsEntryOf(entry, newGun)) continue;
        const std::int32_t entryPrice = engine::JsonAsInt(engine::Member(entry, Name(StrKey::price)));
        if (entryPrice < 0) {
            // A negative price would pay the player for the weapon.
            engine::Debug::LogError(std::string(kOperation) + ": weapon \"" +
                                    std::string(Name(newGun)) + "\" has a negative price");
            continue;
        }
        if (*coins >= entryPrice) {
            price = entryPrice;
            break;
        }
    }
    if (!price) return false;

    // This group spans both changes, each of which also opens and commits a group of its own, so
    // that the weapon and the payment belong to one purchase.
    engine::StoreGroup purchase;
    // The coins are touched only if the state change succeeded. The price goes in as a negative
    // change: 400 coins and "-300" leave 100. Since price is never negative here, negating it
    // cannot overflow.
    if (!ChangeGunState(newGun, gunState::open) || !ChangePlayerCoin(std::to_string(-*price)) ||
        !purchase.Commit()) {
        engine::Debug::LogError(std::string(kOperation) + ": the purchase could not be stored; nothing was bought");
        return false;
    }
    // The events come after the commit, so no listener hears of a purchase that failed to be
    // stored.
    OnGunBought.Raise(newGun);
    if (engine::SceneManager::ActiveSceneName() == kLevelScene) {
        OnGunChanged.Raise(newGun, std::string());
        OnGunBoughtDuringLevel.Raise(newGun);
    }
    OnProgressChanged.Raise();
    // Refreshing the copy after the commit lets a later restore bring back the weapon and the
    // reduced balance together.
    KeepLastGoodCopy();
    return true;
}

bool LocalDB::TryBuyAmmo(gunType Type, int rounds) {
    constexpr std::string_view kOperation = "LocalDB.TryBuyAmmo";
    const std::optional<std::int32_t> coins = ParseForOperation(PlayerCoin(), kOperation, "the coin balance");
    if (!coins) return false;
    const std::int32_t price = ReturnAmmoPrice(Type);
    if (*coins < price) return false;
    engine::StoreGroup purchase;
    // SetPlayerCoin takes the new balance, but ChangeGunAmmu takes a difference. With 100 coins, a
    // price of 30, 20 rounds bought and 12 in stock, the store ends with "70" coins and "32"
    // rounds.
    if (!SetPlayerCoin(std::to_string(*coins - price)) || !ChangeGunAmmu(Type, std::to_string(rounds)) ||
        !purchase.Commit()) {
        engine::Debug::LogError(std::string(kOperation) + ": the purchase could not be stored; nothing was bought");
        return false;
    }
    KeepLastGoodCopy();
    return true;
}

// Despite its name, defaultAmmo is no constant: it is the member that ChangeGunAmmu and SetGunAmmu
// rewrite.
std::int32_t LocalDB::ReturnCurrentGunAmmu(gunType Type) {
    return FirstEntryNumber(Type, StrKey::defaultAmmo, "LocalDB.ReturnCurrentGunAmmu");
}

// Loads the document once for all weapons, where the single-number methods load it on each call.
LocalDB::GunNumbers LocalDB::ReturnGunNumbers() {
    GunNumbers numbers;
    std::optional<Json> document = LoadGuns("LocalDB.ReturnGunNumbers");
    if (!document) return numbers;
    // The array position is the gunType value, so the two must stay aligned. A weapon without an
    // entry keeps the initial numbers.
    for (size_t i = 0; i < numbers.ammo.size(); ++i) {
        const Json* entry = FirstEntry(*document, static_cast<gunType>(i));
        if (!entry) continue;
        numbers.ammo[i] = engine::JsonAsInt(engine::Member(*entry, Name(StrKey::defaultAmmo)));
        numbers.ammoPrice[i] = engine::JsonAsInt(engine::Member(*entry, Name(StrKey::newAmmoPrice)));
    }
    return numbers;
}

// Gives the first entry's price, whereas TryBuyThisGun may settle on a later, affordable entry of
// the same weapon.
std::int32_t LocalDB::ReturnGunPrice(gunType Type) {
    return FirstEntryNumber(Type, StrKey::price, "LocalDB.ReturnGunPrice");
}

std::int32_t LocalDB::ReturnAmmoPrice(gunType Type) {
    return FirstEntryNumber(Type, StrKey::newAmmoPrice, "LocalDB.ReturnAmmoPrice");
}

bool LocalDB::ChangeGunAmmu(gunType Type, std::string_view ammount) {
    constexpr std::string_view kOperation = "LocalDB.ChangeGunAmmu";
    const std::optional<std::int32_t> change = ParseForOperation(ammount, kOperation, "the amount");
    if (!change) return false;
    std::optional<Json> document = LoadGuns(kOperation);
    if (!document) return false;
    const std::string ammo = Key(StrKey::defaultAmmo);
    for (Json& entry : Entries(*document)) {
        if (!IsEntryOf(entry, Type)) continue;
        // Added in 64 bits because two 32-bit numbers can exceed their own range: 2147483647 + 10
        // reaches ClampedSum as 2147483657 instead of overflowing.
        const std::int64_t sum = std::int64_t{engine::JsonAsInt(engine::Member(entry, ammo))} + *change;
        entry[ammo] = std::to_string(ClampedSum(sum));
    }
    // Raised even when no entry matched.
    engine::StoreGroup group;
    Store(*document);
    // Type is copied into the callback, so running it does not depend on this call's variables.
    engine::PlayerPrefs::AfterCommit([Type] { OnBuyAmmo.Raise(Type); });
    return group.Commit();
}

bool LocalDB::SetGunAmmu(gunType Type, std::string_view ammount) {
    constexpr std::string_view kOperation = "LocalDB.SetGunAmmu";
    const std::optional<std::int32_t> amount = ParseForOperation(ammount, kOperation, "the amount");
    if (!amount) return false;
    std::optional<Json> document = LoadGuns(kOperation);
    if (!document) return false;
    const std::string ammo = Key(StrKey::defaultAmmo);
    for (Json& entry : Entries(*document)) {
        // The parsed number is written, not the given text: "007" is stored as "7" and "-5" as
        // "0".
        if (IsEntryOf(entry, Type)) entry[ammo] = std::to_string(std::max(*amount, 0));
    }
    engine::StoreGroup change;
    // Unlike ChangeGunAmmu, this raises no OnBuyAmmo, since setting a count is not a purchase.
    Store(*document);
    return change.Commit();
}
