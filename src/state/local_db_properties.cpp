// LocalDB's property pairs: one store key each, read and written on every access.
#include <sodium.h>

#include "platform/store/player_prefs.h"
#include "state/local_db.h"

using engine::PlayerPrefs;

// A text property under its store key.
#define FF_TEXT_PROPERTY(Property, Key)                                                  \
    std::string LocalDB::Property() { return PlayerPrefs::GetString(Key); }                \
    void LocalDB::Property(std::string_view value) { PlayerPrefs::SetString(Key, value); }

// A 32-bit integer property under its store key.
#define FF_INT_PROPERTY(Property, Key)                                                      \
    std::int32_t LocalDB::Property() { return PlayerPrefs::GetInt(Key); }                  \
    void LocalDB::Property(std::int32_t value) { PlayerPrefs::SetInt(Key, value); }

// Account.
FF_TEXT_PROPERTY(IsLogin, "IsLogin")
FF_TEXT_PROPERTY(Uuid, "Uuid")
FF_TEXT_PROPERTY(Username, "Username")
FF_TEXT_PROPERTY(Email, "Email")
FF_TEXT_PROPERTY(Mobile, "Mobile")
FF_TEXT_PROPERTY(PasswordCheck, "PasswordCheck")

// Application, update and settings.
FF_INT_PROPERTY(TotalApplicationRun, "TotalApplicationRun")
FF_TEXT_PROPERTY(AppVersion, "AppVersion")
FF_INT_PROPERTY(AvailableUpdate, "AvailableUpdate")
FF_INT_PROPERTY(IsForce, "IsForce")
FF_TEXT_PROPERTY(UpdatePath, "UpdatePath")
FF_INT_PROPERTY(SupportGyro, "SupportGyro")
FF_INT_PROPERTY(GameSoundState, "GameSoundState")
FF_INT_PROPERTY(MouseSensitivity, "MouseSensitivity")
FF_INT_PROPERTY(GamePlayLoaded, "GamePlayLoaded")
FF_INT_PROPERTY(GameSaved, "GameSaved")

// Progress and economy.
FF_TEXT_PROPERTY(PlayerCoin, "PlayerCoin")
FF_TEXT_PROPERTY(PlayerScore, "PlayerScore")
FF_TEXT_PROPERTY(GroupNo, "GroupNo")
FF_TEXT_PROPERTY(LevelNo, "LevelNo")
FF_TEXT_PROPERTY(GunsInfo, "GunsInfo")
void LocalDB::GunsInfoInto(std::string* out) { PlayerPrefs::GetStringInto("GunsInfo", out); }
FF_TEXT_PROPERTY(GroupsLevelInfo, "GroupsLevelInfo")
FF_TEXT_PROPERTY(TopScore, "TopScore")

// The level being played.
FF_TEXT_PROPERTY(LevelTime, "LevelTime")
FF_TEXT_PROPERTY(CurrentTime, "CurrentTime")
FF_TEXT_PROPERTY(CurrentLevelScore, "CurrentLevelScore")
FF_TEXT_PROPERTY(LevelTargetPigeons, "LevelTargetPigeons")
FF_TEXT_PROPERTY(LevelTargetCrow, "LevelTargetCrow")
FF_TEXT_PROPERTY(LevelTargetSeagull, "LevelTargetSeagull")
FF_TEXT_PROPERTY(LevelTargetEagles, "LevelTargetEagles")
FF_TEXT_PROPERTY(KilledPigeon, "KilledPigeon")
FF_TEXT_PROPERTY(KilledCrow, "KilledCrow")
FF_TEXT_PROPERTY(KilledSeeGull, "KilledSeeGull")
FF_TEXT_PROPERTY(KilledEagles, "KilledEagles")

std::string LocalDB::LevelCounter(std::string_view key) { return PlayerPrefs::GetString(key); }
void LocalDB::LevelCounter(std::string_view key, std::string_view value) { PlayerPrefs::SetString(key, value); }

// Further keys.
FF_TEXT_PROPERTY(CurrentLevelNumber, "CurrentLevelNumber")
FF_TEXT_PROPERTY(VersionInfo, "VersionInfo")
FF_TEXT_PROPERTY(ResultText, "ResultText")
FF_TEXT_PROPERTY(StatusCode, "StatusCode")
FF_TEXT_PROPERTY(UpdateResult, "newUpdate")
FF_INT_PROPERTY(AudioState, "AudioState")
FF_TEXT_PROPERTY(LevelInfo, "LevelInfo")

#undef FF_TEXT_PROPERTY
#undef FF_INT_PROPERTY

// The token is a credential: it is sealed on its way into the store.
std::string LocalDB::ApiToken() { return PlayerPrefs::GetSecret("ApiToken"); }
void LocalDB::ApiToken(std::string_view value) { PlayerPrefs::SetSecret("ApiToken", value); }

namespace {

// The new-password text of this run; never written to the store.
std::string& HeldPassword() {
    static std::string password;
    return password;
}

}  // namespace

std::string LocalDB::StorePassword() { return HeldPassword(); }

void LocalDB::StorePassword(std::string_view value) {
    std::string& held = HeldPassword();
    // Wipe the old text before its buffer can be reused or freed.
    sodium_memzero(held.data(), held.size());
    held.assign(value);
}
