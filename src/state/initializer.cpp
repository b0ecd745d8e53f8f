// The first-run defaults and the two documents of a new installation.
#include "state/initializer.h"

#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "platform/data/json.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "state/local_db.h"

// Prepares the store when the game starts. While "AppInit" is 0, Awake writes the default fields,
// the gun document and the level document and then sets the mark, all inside one store group. With
// the mark set, it only checks whether the saved sign-in can still be read. The document builders
// take their key names and enumeration texts from Name, the same tables that turn such texts back
// into values.
Initializer* Initializer::Instance = nullptr;

namespace {

// Together these give a level document of 4 * 15 = 60 entries. Awake builds it only while
// "AppInit" is 0, so a change here does not reach a save that already exists.
constexpr int kGroups = 4;
constexpr int kLevelsPerGroup = 15;

}  // namespace

void Initializer::Awake() {
    Instance = this;
    LocalDB::OnUIChanged.Add(this, &Initializer::ListenToUIChange);
    if (engine::PlayerPrefs::GetInt(kAppInitKey) != 0) {
        ForgetUnreadableSignIn();
        return;
    }
    // One group, "AppInit" last: a start that is cut short leaves nothing, and the next start
    // makes the whole set again.
    engine::StoreGroup firstRun;
    MakeDefaultFields();
    MakeGunJson();
    MakeGroupLevelInfo();
    engine::PlayerPrefs::SetInt(kAppInitKey, 1);
    if (!firstRun.Commit()) {
        engine::Debug::LogError("Initializer: the new save could not be stored; it is made again at the next start");
        return;
    }
    // Asked for only after the commit has succeeded, so the copy is of a complete first save.
    LocalDB::KeepLastGoodCopy();
}

void Initializer::ForgetUnreadableSignIn() {
    // A token that can be read, or that the store does not report as unreadable, ends the method
    // here with nothing written.
    if (!engine::PlayerPrefs::SecretUnreadable("ApiToken")) return;
    // The token was sealed under a key that is gone: the player signs in again.
    engine::StoreGroup signOut;
    LocalDB::ApiToken("");
    LocalDB::IsLogin("0");
    // The token and the login flag are cleared together or not at all. SignInForgotten is set only
    // once the store has kept both, so it never announces a sign-out that did not happen.
    if (signOut.Commit()) {
        engine::Debug::LogError("The sign-in could not be read (the store's key file changed); please sign in again");
        SignInForgotten = true;
    }
}

void Initializer::OnDestroy() {
    LocalDB::OnUIChanged.Remove(this, &Initializer::ListenToUIChange);
    // Another Initializer may have taken over Instance in its own Awake; the comparison keeps this
    // one from clearing that pointer.
    if (Instance == this) Instance = nullptr;
}

void Initializer::ListenToUIChange(UIType /*uiType*/, const std::string& /*str*/) {}

bool Initializer::MakeDefaultFields() {
    engine::StoreGroup defaults;
    // A count that is not integer text would leave the balance unset; a new player then starts
    // with no coins rather than with no balance at all.
    if (engine::ParseInt(DefaultCoinCount)) {
        // Goes through the announcing setter rather than the plain PlayerCoin overload. That
        // setter stores a negative count as "0", so DefaultCoinCount "-5" also starts the player
        // with no coins.
        LocalDB::SetPlayerCoin(DefaultCoinCount);
    } else {
        engine::Debug::LogError("Initializer: DefaultCoinCount is not integer text; the balance starts at 0");
        LocalDB::SetPlayerCoin("0");
    }
    LocalDB::CurrentLevelNumber("0");
    LocalDB::GroupNo("0");
    LocalDB::LevelNo("0");
    LocalDB::Username("");
    LocalDB::Email("");
    LocalDB::Uuid("");
    LocalDB::ApiToken("");
    LocalDB::PlayerScore("0");
    LocalDB::LevelTime("0");
    LocalDB::GamePlayLoaded(0);
    LocalDB::IsLogin("0");
    LocalDB::IsForce(0);
    LocalDB::UpdatePath("");
    LocalDB::SupportGyro(0);
    LocalDB::GameSoundState(1);
    LocalDB::AvailableUpdate(0);
    LocalDB::TotalApplicationRun(0);
    LocalDB::GameSaved(1);
    LocalDB::Mobile("");
    LocalDB::PasswordCheck("False");
    return defaults.Commit();
}

// Each record of InitGunList becomes one entry, in list order, and a weapon listed twice gets two
// entries. Numbers are written as text, so a price of 500 is stored as "500". An empty list still
// gives a valid document with an empty "AllGuns" array.
void Initializer::MakeGunJson() {
    engine::Json guns = engine::Json::array();
    for (const InitialGunClass& record : InitGunList) {
        engine::Json entry = engine::Json::object();
        entry[std::string(Name(StrKey::type))] = std::string(Name(record.GunType));
        entry[std::string(Name(StrKey::defaultAmmo))] = std::to_string(record.DefaultAmmu);
        entry[std::string(Name(StrKey::state))] = std::string(Name(record.DefaultState));
        entry[std::string(Name(StrKey::price))] = std::to_string(record.price);
        entry[std::string(Name(StrKey::GunUnlockGroup))] = std::to_string(record.unlockGroup);
        entry[std::string(Name(StrKey::newAmmoPrice))] = std::to_string(record.AmmoPrice);
        guns.push_back(std::move(entry));
    }
    engine::Json document = engine::Json::object();
    document[std::string(Name(StrKey::AllGuns))] = std::move(guns);
    const std::string text = engine::DumpJson(document);
    LocalDB::GunsInfo(text);
    // Logs what the store gives back rather than the local text, so the log shows the value later
    // reads will get.
    engine::Debug::Log("LocalDB.GunsInfo: " + LocalDB::GunsInfo());
}

void Initializer::MakeGroupLevelInfo() {
    engine::Json groups = engine::Json::array();
    for (int g = 0; g < kGroups; ++g) {
        engine::Json levels = engine::Json::array();
        // "-1" marks a locked level and "0" an open one that has not been won. Only the first
        // level of the first group starts open; the other 59 are locked.
        for (int l = 0; l < kLevelsPerGroup; ++l) levels.push_back(g == 0 && l == 0 ? "0" : "-1");
        groups.push_back(std::move(levels));
    }
    engine::Json document = engine::Json::object();
    document[std::string(Name(StrKey::AllGroups))] = std::move(groups);
    LocalDB::GroupsLevelInfo(engine::DumpJson(document));
    engine::Debug::Log("LocalDB.GroupsLevelInfo: " + LocalDB::GroupsLevelInfo());
}
