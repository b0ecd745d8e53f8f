// LocalDB: the one place where state that outlives a scene or a run lives. Static members only;
// no value is held here: every read goes to the persistent store and every write goes to it at
// once, so a value written anywhere is what the next read returns, in any scene.
//
// Properties are pairs of static overloads named after the property:
//     LocalDB::PlayerCoin()        reads  the text under "PlayerCoin" ("" when absent)
//     LocalDB::PlayerCoin("120")   writes it, announcing nothing
//     LocalDB::GameSaved()         reads  the int under "GameSaved" (0 when absent)
//     LocalDB::GameSaved(1)        writes it
// The Set.../Change... operations are the ones that announce their change.
//
// Events: register with LocalDB::OnUIChanged.Add(this, &Listener::Method) and remove with
// LocalDB::OnUIChanged.Remove(this, &Listener::Method); see platform/core/event.h. Listeners
// take (UIType, const std::string&), (gunType) or (gunType, const std::string&).
//
// A text that must parse as an integer and does not (an argument, or a stored value that is
// absent), and a stored document that is missing or unreadable, end the operation with an
// error in the log before anything is written or announced.
//
// Operations that write more than one value do so as one store group (engine::StoreGroup):
// the store keeps all of their writes or none, and their announcements are raised only once
// the store has kept the change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "state/gun_types.h"
#include "state/ui_type.h"

class LocalDB {
public:
    LocalDB() = delete;

    // ---- Account ----
    // "1" while a player account (registered or guest) is signed in, "0" otherwise.
    static std::string IsLogin();
    static void IsLogin(std::string_view value);
    static std::string Uuid();
    static void Uuid(std::string_view value);
    // A credential: sealed before it reaches the store; "" when absent or unreadable.
    static std::string ApiToken();
    static void ApiToken(std::string_view value);
    static std::string Username();
    static void Username(std::string_view value);
    static std::string Email();
    static void Email(std::string_view value);
    static std::string Mobile();
    static void Mobile(std::string_view value);
    // The server's boolean text: whether the account has a password.
    static std::string PasswordCheck();
    static void PasswordCheck(std::string_view value);
    // The last new-password text entered; held in memory for this run only, never stored.
    static std::string StorePassword();
    static void StorePassword(std::string_view value);

    // ---- Application, update and settings ----
    static std::int32_t TotalApplicationRun();
    static void TotalApplicationRun(std::int32_t value);
    static std::string AppVersion();
    static void AppVersion(std::string_view value);
    static std::int32_t AvailableUpdate();
    static void AvailableUpdate(std::int32_t value);
    static std::int32_t IsForce();
    static void IsForce(std::int32_t value);
    static std::string UpdatePath();
    static void UpdatePath(std::string_view value);
    static std::int32_t SupportGyro();
    static void SupportGyro(std::int32_t value);
    static std::int32_t GameSoundState();
    static void GameSoundState(std::int32_t value);
    // The desktop's mouse look in hundredths of a degree per pixel; 0 until the player sets it.
    static std::int32_t MouseSensitivity();
    static void MouseSensitivity(std::int32_t value);
    static std::int32_t GamePlayLoaded();
    static void GamePlayLoaded(std::int32_t value);
    static std::int32_t GameSaved();
    static void GameSaved(std::int32_t value);

    // ---- Progress and economy ----
    static std::string PlayerCoin();
    static void PlayerCoin(std::string_view value);
    static std::string PlayerScore();
    static void PlayerScore(std::string_view value);
    static std::string GroupNo();
    static void GroupNo(std::string_view value);
    static std::string LevelNo();
    static void LevelNo(std::string_view value);
    // The gun inventory document.
    static std::string GunsInfo();
    static void GunsInfo(std::string_view value);
    // The document into the caller's string, reusing its capacity (read on every refresh).
    static void GunsInfoInto(std::string* out);
    // The level progress document.
    static std::string GroupsLevelInfo();
    static void GroupsLevelInfo(std::string_view value);
    static std::string TopScore();
    static void TopScore(std::string_view value);

    // ---- The level being played ----
    static std::string LevelTime();
    static void LevelTime(std::string_view value);
    static std::string CurrentTime();
    static void CurrentTime(std::string_view value);
    static std::string CurrentLevelScore();
    static void CurrentLevelScore(std::string_view value);
    static std::string LevelTargetPigeons();
    static void LevelTargetPigeons(std::string_view value);
    static std::string LevelTargetCrow();
    static void LevelTargetCrow(std::string_view value);
    static std::string LevelTargetSeagull();
    static void LevelTargetSeagull(std::string_view value);
    static std::string LevelTargetEagles();
    static void LevelTargetEagles(std::string_view value);
    static std::string KilledPigeon();
    static void KilledPigeon(std::string_view value);
    static std::string KilledCrow();
    static void KilledCrow(std::string_view value);
    static std::string KilledSeeGull();
    static void KilledSeeGull(std::string_view value);
    static std::string KilledEagles();
    static void KilledEagles(std::string_view value);
    // A level counter by its store key: the bird table's targets and kills ("KilledPigeon", the
    // same value as KilledPigeon()).
    static std::string LevelCounter(std::string_view key);
    static void LevelCounter(std::string_view key, std::string_view value);

    // ---- Further keys (some kept only for the store's layout) ----
    static std::string CurrentLevelNumber();
    static void CurrentLevelNumber(std::string_view value);
    static std::string VersionInfo();
    static void VersionInfo(std::string_view value);
    static std::string ResultText();
    static void ResultText(std::string_view value);
    static std::string StatusCode();
    static void StatusCode(std::string_view value);
    // Stored under "newUpdate".
    static std::string UpdateResult();
    static void UpdateResult(std::string_view value);
    static std::int32_t AudioState();
    static void AudioState(std::int32_t value);
    static std::string LevelInfo();
    static void LevelInfo(std::string_view value);

    // ---- Coins and score (announce (kind, value now stored) through OnUIChanged) ----
    // Sets the balance / total score; a negative number stores "0", any other is stored as
    // given (not reformatted).
    // Each gives false when nothing was stored (a value that is no integer, a failed write).
    static bool SetPlayerCoin(std::string_view value);
    static bool SetPlayerScore(std::string_view value);
    // Adds a signed delta ("-150", "+5"); a negative sum stores "0".
    static bool ChangePlayerCoin(std::string_view value);
    static bool ChangePlayerScore(std::string_view value);
    static bool ChangeCurrentPlayerScore(std::string_view value);

    // ---- Gun inventory (the document under "GunsInfo") ----
    // The weapon's state; asking is what makes a locked weapon buyable once its unlocking group
    // is open and selected. A weapon absent from the document is locked.
    static gunState ReturnGunState(gunType gunType);
    // Sets the state of every entry of the weapon, stores, announces (GunBtn, "").
    static bool ChangeGunState(gunType newGun, gunState state);
    // Buys the weapon when the coins cover its price: the weapon opened and the coins taken as
    // one group. False (and nothing changed) otherwise, or when the store did not keep it.
    static bool TryBuyThisGun(gunType newGun);
    // Buys `rounds` rounds at the weapon's ammunition price: the coins taken and the rounds
    // added as one group. False (nothing changed) when the coins fall short, a stored value is
    // unreadable or the store did not keep it.
    static bool TryBuyAmmo(gunType Type, int rounds);
    static std::int32_t ReturnCurrentGunAmmu(gunType Type);
    static std::int32_t ReturnGunPrice(gunType Type);
    static std::int32_t ReturnAmmoPrice(gunType Type);
    // Every weapon's ammunition and ammunition price from one read of the document, by
    // gunType value (slingshot to m4): what ReturnCurrentGunAmmu and ReturnAmmoPrice give one
    // by one.
    struct GunNumbers {
        std::array<std::int32_t, 5> ammo{};
        std::array<std::int32_t, 5> ammoPrice{};
    };
    static GunNumbers ReturnGunNumbers();
    // Adds a signed amount to the weapon's ammunition (never below 0); raises OnBuyAmmo.
    static bool ChangeGunAmmu(gunType Type, std::string_view ammount);
    // Sets the weapon's ammunition (a negative amount stores 0); raises nothing.
    static bool SetGunAmmu(gunType Type, std::string_view ammount);

    // ---- Level progress (the document under "GroupsLevelInfo") ----
    // -1 locked, 0 open, else the level's score; 0 outside the document.
    static std::int32_t ReturnLevelState(int groupNUmber, int levelNumber);
    // Records a won level with its score and opens the next one; false when nothing changed.
    static bool SetLevelScore(int groupNUmber, int levelNumber, std::string_view score);
    // A won level as one group: its score, the next level opened and the total raised by the
    // score. False (nothing kept) when any part could not be stored.
    static bool RecordWin(int groupNUmber, int levelNumber, std::string_view score);
    // Group 0 always; another once every level of the group before it has been won.
    static bool IsGroupOpen(int groupNUmber);

    // ---- The save ----
    // Asks for the last good copy of the save to be made in the background (after a finished
    // level or a purchase). Never waits.
    static void KeepLastGoodCopy();

    // ---- Events (the listener lists live for the whole process) ----
    inline static engine::StaticEvent<UIType, const std::string&> OnUIChanged;
    inline static engine::StaticEvent<gunType> OnBuyAmmo;
    inline static engine::StaticEvent<gunType, const std::string&> OnGunChanged;
    inline static engine::StaticEvent<gunType, const std::string&> OnAmmuChanged;
    // A weapon bought, once the store holds it. What the purchase sets off is raised in this
    // order, whoever registered first: OnGunBought (the purchase sound), in the level scene
    // OnGunChanged (the announcement) and OnGunBoughtDuringLevel (the weapons take their level
    // ammunition again), then OnProgressChanged (the game server's copy follows).
    inline static engine::StaticEvent<gunType> OnGunBought;
    inline static engine::StaticEvent<gunType> OnGunBoughtDuringLevel;
    inline static engine::StaticEvent<> OnProgressChanged;
};
