// The first start of a new installation: "Menu new" as the game registers it writes every
// default of the first run, once, before any other component reads the store; a later start
// writes none of them. And the first run's documents under the gun and level operations.
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include "menu_fixture.h"
#include "platform/data/json.h"
#include "state/initializer.h"

namespace {

using Value = std::variant<std::string, std::int32_t>;

const char* const kFirstRunLevels =
    R"({"AllGroups":[["0","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
    R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
    R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
    R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"]]})";

// The gun document the first run builds from the content's records, written out by hand.
std::string ExpectedGunDocument() {
    std::string text = R"({"AllGuns":[)";
    bool first = true;
    for (const WeaponRecord& r : menu_tests::Content().weapons.InitGunList) {
        if (!first) text += ",";
        first = false;
        text += R"({"type":")" + std::string(Name(r.GunType)) + R"(","defaultAmmo":")" + std::to_string(r.DefaultAmmu) +
                R"(","state":")" + std::string(Name(r.DefaultState)) + R"(","price":")" + std::to_string(r.price) +
                R"(","GunUnlockGroup":")" + std::to_string(r.unlockGroup) + R"(","newAmmoPrice":")" +
                std::to_string(r.AmmoPrice) + R"("})";
    }
    return text + "]}";
}

// Every field the first run writes, with its first-run value, as the store holds it. The
// gyroscope flag is left out: the start-up checks write it while the menu is created, after the
// first run, from the device they find (the first run's 0 is checked with the initializer alone).
std::map<std::string, Value> FirstRunFields() {
    return {
        {"AppInit", 1},
        {"PlayerCoin", menu_tests::Content().weapons.DefaultCoinCount},
        {"CurrentLevelNumber", "0"},
        {"GroupNo", "0"},
        {"LevelNo", "0"},
        {"Username", ""},
        {"Email", ""},
        {"Uuid", ""},
        {"PlayerScore", "0"},
        {"LevelTime", "0"},
        {"GamePlayLoaded", 0},
        {"IsLogin", "0"},
        {"IsForce", 0},
        {"UpdatePath", ""},
        {"GameSoundState", 1},
        {"AvailableUpdate", 0},
        {"TotalApplicationRun", 0},
        {"GameSaved", 1},
        {"Mobile", ""},
        {"PasswordCheck", "False"},
        {"GunsInfo", ExpectedGunDocument()},
        {"GroupsLevelInfo", kFirstRunLevels},
    };
}

// The store's entry under a key, of the kind the field is: nullopt when absent.
std::optional<Value> Stored(const std::string& key, const Value& kind) {
    engine::KeyValueStore& store = *engine::PlayerPrefs::Attached();
    if (std::holds_alternative<std::string>(kind)) {
        if (auto text = store.ReadText(key)) return Value(*text);
        return std::nullopt;
    }
    if (auto number = store.ReadInt(key)) return Value(*number);
    return std::nullopt;
}

class FirstStart : public ::testing::Test {
protected:
    // One start of the game: a new engine with the game's scenes, "Menu new" created.
    void StartGame() {
        harness.reset();
        harness.emplace();
        RegisterGameScenes(menu_tests::Content());
        harness->engine().LoadScene("Menu new");
    }
    int Writes(const char* line) { return harness->log().Count(line); }

    testing_support::TempStore store;
    std::optional<testing_support::EngineHarness> harness;
};

}  // namespace

TEST_F(FirstStart, WritesExactlyTheDefaultsOnceThenNothing) {
    StartGame();
    // Right after the scene's creation, before any frame: everything is in place.
    for (const auto& [key, expected] : FirstRunFields()) {
        EXPECT_EQ(Stored(key, expected), expected) << key;
    }
    EXPECT_EQ(LocalDB::ApiToken(), "");
    EXPECT_EQ(Writes("LocalDB.GunsInfo: "), 1);
    // The run counter is raised on the first frame, as on every start.
    harness->Frame();
    EXPECT_EQ(LocalDB::TotalApplicationRun(), 1);

    // The player plays: coins, selection, sign-in, sound and the documents change.
    LocalDB::SetPlayerCoin("500");
    LocalDB::GroupNo("2");
    LocalDB::IsLogin("1");
    LocalDB::Username("robin");
    LocalDB::GameSoundState(0);
    LocalDB::SetGunAmmu(gunType::colt, "3");
    LocalDB::SetLevelScore(0, 0, "135");
    std::map<std::string, std::optional<Value>> before;
    for (const auto& [key, kind] : FirstRunFields()) before[key] = Stored(key, kind);

    store.Reopen();
    StartGame();
    for (const auto& [key, kind] : FirstRunFields()) {
        if (key == "TotalApplicationRun") continue;
        EXPECT_EQ(Stored(key, kind), before[key]) << key;
    }
    EXPECT_EQ(Writes("LocalDB.GunsInfo: "), 0);
    EXPECT_EQ(Writes("LocalDB.GroupsLevelInfo: "), 0);
    harness->Frame();
    EXPECT_EQ(LocalDB::TotalApplicationRun(), 2);
}

TEST_F(FirstStart, TheFirstRunDocumentsUnderTheGunOperations) {
    StartGame();
    const std::string document = LocalDB::GunsInfo();
    // Read and written back unchanged, the document keeps its members' order and compact form.
    const std::int32_t coltAmmo = LocalDB::ReturnCurrentGunAmmu(gunType::colt);
    LocalDB::SetGunAmmu(gunType::colt, std::to_string(coltAmmo));
    EXPECT_EQ(LocalDB::GunsInfo(), document);
    EXPECT_EQ(document.rfind(R"({"AllGuns":[{"type":)", 0), 0u);
    EXPECT_EQ(document.find(' '), std::string::npos);

    // Weapons locked behind groups 1 to 3 are offered only once their group is open and chosen.
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::tirkaman), gunState::open);
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);
    LocalDB::GroupNo("1");
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::shotgun), gunState::locked);  // group 1 still closed
    std::string levels = kFirstRunLevels;
    engine::Json progress = *engine::ParseJson(levels);
    for (auto& level : progress["AllGroups"][0]) level = "50";
    LocalDB::GroupsLevelInfo(engine::DumpJson(progress));
    LocalDB::GroupNo("0");
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::shotgun), gunState::locked);  // open, not chosen
    LocalDB::GroupNo("1");
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::shotgun), gunState::readyForShop);
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::ak47), gunState::locked);
    EXPECT_NE(LocalDB::GunsInfo().find(R"({"type":"shotgun","defaultAmmo":)"), std::string::npos);

    // A purchase at exactly the price leaves no coins; one coin less buys nothing.
    const std::int32_t price = LocalDB::ReturnGunPrice(gunType::colt);
    ASSERT_GT(price, 0);
    LocalDB::PlayerCoin(std::to_string(price - 1));
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt));
    EXPECT_EQ(LocalDB::PlayerCoin(), std::to_string(price - 1));
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);
    LocalDB::PlayerCoin(std::to_string(price));
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::colt));
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::open);
}

TEST_F(FirstStart, SignOutResetsTheFieldsAndKeepsBothDocuments) {
    StartGame();
    harness->Frame();
    LocalDB::SetPlayerCoin("500");
    LocalDB::SetLevelScore(0, 0, "135");
    LocalDB::SetLevelScore(0, 1, "80");
    LocalDB::IsLogin("1");
    LocalDB::Email("robin@example.org");
    LocalDB::ApiToken("token");
    LocalDB::GameSoundState(0);
    LocalDB::ChangeGunState(gunType::colt, gunState::open);
    const std::string guns = LocalDB::GunsInfo();
    const std::string levels = LocalDB::GroupsLevelInfo();

    Initializer::Instance->MakeDefaultFields();
    for (const auto& [key, expected] : FirstRunFields()) {
        if (key == "GunsInfo" || key == "GroupsLevelInfo") continue;
        EXPECT_EQ(Stored(key, expected), expected) << key;
    }
    EXPECT_EQ(LocalDB::ApiToken(), "");
    EXPECT_EQ(LocalDB::GunsInfo(), guns);
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), levels);
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 0), 135);
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 1), 80);
}

TEST_F(FirstStart, ALaterStartRebuildsNoDamagedDocument) {
    StartGame();
    // No last good copy to restore the document from: the first run's copy is let finish, then
    // removed, so what follows never depends on how far the copy had come.
    store.store().WaitForLastGoodCopy();
    std::filesystem::remove(store.folder() / engine::KeyValueStore::kLastGoodFileName);
    LocalDB::GunsInfo("not a document");
    store.Reopen();
    StartGame();
    EXPECT_EQ(LocalDB::GunsInfo(), "not a document");
    // The gun operations then fail with an error and write nothing.
    harness->log().Clear();
    LocalDB::SetGunAmmu(gunType::colt, "5");
    EXPECT_EQ(LocalDB::GunsInfo(), "not a document");
    EXPECT_GE(harness->log().CountAt(engine::LogLevel::Error), 1);
}

// The initializer on its own: what it stores for a count that is not a number.
TEST(InitializerAlone, AnUnreadableCoinCountStartsTheBalanceAtZero) {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    h.engine().RegisterScene("Menu new", [](engine::Scene& scene) {
        Initializer& init = scene.CreateObject("Initializer").AddComponent<Initializer>();
        init.DefaultCoinCount = "fifty";
    });
    h.engine().LoadScene("Menu new");
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    EXPECT_EQ(store.store().ReadInt("SupportGyro"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AppInit"), 1);
    EXPECT_EQ(LocalDB::GunsInfo(), R"({"AllGuns":[]})");
    EXPECT_TRUE(h.log().Contains("DefaultCoinCount is not integer text"));
    // Removed with its scene, it stops listening.
    const size_t listeners = LocalDB::OnUIChanged.Count();
    h.engine().LoadScene("Menu new");
    EXPECT_EQ(LocalDB::OnUIChanged.Count(), listeners);
}
