// LocalDB's properties: each reads and writes its own store key and kind, on every access,
// announcing nothing; the two properties with special keeping.
#include <functional>

#include "platform/store/player_prefs.h"
#include "state_fixture.h"
#include "support/temp_store.h"

using engine::PlayerPrefs;
using state_tests::Heard;
using state_tests::LocalDbTest;

namespace {

// Checks LocalDB's accessors against the store behind them, from both sides. Each table row pairs
// a store key with a writing and a reading lambda; the loops write through the property and look
// with PlayerPrefs, then write with PlayerPrefs and read through the property. The fixture brings
// a fresh store for each test and a recorder that must have heard nothing by the end. The token
// and the password stay out of the tables because the store does not hold their plain value, and
// the last test leaves the fixture out so that no listener is registered.
struct TextProperty {
    const char* name;
    const char* key;
    std::function<void(std::string_view)> write;
    std::function<std::string()> read;
};

struct IntProperty {
    const char* name;
    const char* key;
    std::function<void(std::int32_t)> write;
    std::function<std::int32_t()> read;
};

// Property is overloaded: called with an argument it writes, without one it reads, so each call is
// wrapped in its own lambda. The key is a separate argument because it can differ from the name:
// UpdateResult is kept under "newUpdate".
#define TEXT(Property, Key)                                                   \
    TextProperty {                                                            \
        #Property, Key, [](std::string_view v) { LocalDB::Property(v); },     \
            [] { return LocalDB::Property(); }                                \
    }
#define INT(Property, Key)                                                    \
    IntProperty {                                                             \
        #Property, Key, [](std::int32_t v) { LocalDB::Property(v); },         \
            [] { return LocalDB::Property(); }                                \
    }

// The keys are spelled out, not derived from the names, so a key changed in LocalDB fails here.
// Values already stored would no longer be found under a changed key.
const TextProperty kTextProperties[] = {
    TEXT(IsLogin, "IsLogin"), TEXT(Uuid, "Uuid"), TEXT(Username, "Username"),
    TEXT(Email, "Email"), TEXT(Mobile, "Mobile"), TEXT(PasswordCheck, "PasswordCheck"),
    TEXT(AppVersion, "AppVersion"), TEXT(UpdatePath, "UpdatePath"),
    TEXT(PlayerCoin, "PlayerCoin"), TEXT(PlayerScore, "PlayerScore"), TEXT(GroupNo, "GroupNo"),
    TEXT(LevelNo, "LevelNo"), TEXT(GunsInfo, "GunsInfo"), TEXT(GroupsLevelInfo, "GroupsLevelInfo"),
    TEXT(TopScore, "TopScore"), TEXT(LevelTime, "LevelTime"), TEXT(CurrentTime, "CurrentTime"),
    TEXT(CurrentLevelScore, "CurrentLevelScore"), TEXT(LevelTargetPigeons, "LevelTargetPigeons"),
    TEXT(LevelTargetCrow, "LevelTargetCrow"), TEXT(LevelTargetSeagull, "LevelTargetSeagull"),
    TEXT(LevelTargetEagles, "LevelTargetEagles"), TEXT(KilledPigeon, "KilledPigeon"),
    TEXT(KilledCrow, "KilledCrow"), TEXT(KilledSeeGull, "KilledSeeGull"),
    TEXT(KilledEagles, "KilledEagles"), TEXT(CurrentLevelNumber, "CurrentLevelNumber"),
    TEXT(VersionInfo, "VersionInfo"), TEXT(ResultText, "ResultText"),
    TEXT(StatusCode, "StatusCode"), TEXT(UpdateResult, "newUpdate"), TEXT(LevelInfo, "LevelInfo"),
};

const IntProperty kIntProperties[] = {
    INT(TotalApplicationRun, "TotalApplicationRun"), INT(AvailableUpdate, "AvailableUpdate"),
    INT(IsForce, "IsForce"), INT(SupportGyro, "SupportGyro"), INT(GameSoundState, "GameSoundState"),
    INT(GamePlayLoaded, "GamePlayLoaded"), INT(GameSaved, "GameSaved"), INT(AudioState, "AudioState"),
    INT(MouseSensitivity, "MouseSensitivity"),
};

#undef TEXT
#undef INT

}  // namespace

TEST_F(LocalDbTest, TextPropertiesUseTheirKeyAndCacheNothing) {
    for (const TextProperty& p : kTextProperties) {
        SCOPED_TRACE(p.name);
        // No key occurs twice in the table, so a property that wrote to another row's key would
        // make that later row fail here.
        EXPECT_EQ(p.read(), "") << "never written reads as empty";
        p.write(std::string("value of ") + p.name);
        EXPECT_EQ(PlayerPrefs::GetString(p.key), std::string("value of ") + p.name);
        EXPECT_EQ(PlayerPrefs::GetInt(p.key), 0) << "a text property writes no int entry";
        // A write made past the property is what the next read returns.
        PlayerPrefs::SetString(p.key, "written elsewhere");
        EXPECT_EQ(p.read(), "written elsewhere");
    }
    // The recorder only ever appends, so one look after the loop covers every write made in it.
    EXPECT_EQ(events.heard(), Heard{});
}

TEST_F(LocalDbTest, IntPropertiesUseTheirKeyAndCacheNothing) {
    for (const IntProperty& p : kIntProperties) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.read(), 0) << "never written reads as 0";
        p.write(-17);
        EXPECT_EQ(PlayerPrefs::GetInt(p.key), -17);
        // HasKey would not do here: it is true for an entry of either kind, and the int entry was
        // just written.
        EXPECT_FALSE(store.store().HasText(p.key)) << "an int property writes no text entry";
        PlayerPrefs::SetInt(p.key, 42);
        // A property that remembered its own write would still give -17.
        EXPECT_EQ(p.read(), 42);
    }
    EXPECT_EQ(events.heard(), Heard{});
}

TEST_F(LocalDbTest, ApiTokenIsKeptSealed) {
    LocalDB::ApiToken("token-value-1234");
    EXPECT_EQ(LocalDB::ApiToken(), "token-value-1234");
    EXPECT_NE(PlayerPrefs::GetString("ApiToken"), "token-value-1234");
    // The check above only rules out the exact text; this one also rules out the token's beginning
    // showing up anywhere in the stored entry.
    EXPECT_EQ(PlayerPrefs::GetString("ApiToken").find("token-value"), std::string::npos);
    LocalDB::ApiToken("");
    EXPECT_EQ(LocalDB::ApiToken(), "");
}

TEST_F(LocalDbTest, StorePasswordStaysInMemory) {
    LocalDB::StorePassword("new-password-1");
    EXPECT_EQ(LocalDB::StorePassword(), "new-password-1");
    EXPECT_FALSE(PlayerPrefs::HasKey("StorePassword"));
    // It outlives a store being closed and opened: it never was in the store.
    store.Reopen();
    EXPECT_EQ(LocalDB::StorePassword(), "new-password-1");
    // The value outlives the store, so it is emptied here to keep it from reaching later tests in
    // the same process.
    LocalDB::StorePassword("");
    EXPECT_EQ(LocalDB::StorePassword(), "");
}

// A plain TEST, since the fixture's recorder would add a listener to each event.
TEST(LocalDbEvents, OperationsWithNoListenersStillStore) {
    testing_support::TempStore store;
    ASSERT_EQ(LocalDB::OnUIChanged.Count(), 0u);
    LocalDB::OnUIChanged.Raise(UIType::playerCoin, "5");
    LocalDB::SetPlayerCoin("5");
    EXPECT_EQ(LocalDB::PlayerCoin(), "5");
}
