// The level loader: what it reads from a good file, and every kind of broken file it turns
// away, each with the file and the field named.
#include <functional>

#include "content_fixture.h"
#include "platform/data/json.h"
#include "level/level_catalog.h"

using content_tests::NamesFileAndField;
using content_tests::TempContentFolder;
using engine::Json;

namespace {

// Four groups of fifteen one-pigeon levels of 60 s without awards.
Json GoodDocument() {
    Json groups = Json::array();
    for (int g = 0; g < 4; ++g) {
        Json levels = Json::array();
        for (int l = 0; l < 15; ++l) {
            // Each level leaves out lockGun, which shows that this member is optional, while an
            // empty defaultAwards has to be written out.
            levels.push_back(Json::parse(R"({"time": 60, "targetBirds": [{"BirdType": "pigeon", "Count": 1}],
                                             "defaultAwards": []})"));
        }
        groups.push_back(levels);
    }
    // The inner pair begins with a text, so the braces build an object with the one member
    // "groups" and not a list.
    return Json{{"groups", groups}};
}

// One damaged document and the message it must lead to. The change starts from a document that
// loads, so the damage made here is the only fault the loader can meet.
struct Broken {
    // Also the source of the test's name, so two rows must still differ once spaces and signs have
    // become underscores.
    const char* name;
    std::function<void(Json&)> change;  // applied to the good document
    const char* field;
    // Needs to be only a part of the message after the field, which is why "-30 is not a positive"
    // is enough.
    const char* reason;
};

// The level that most rows damage. Its group and level numbers differ and neither is 0, so a path
// with swapped or unset indexes does not match "groups[1][4]". The reference lets a row change the
// document in place.
Json& Level(Json& document) { return document["groups"][1][4]; }

// The rows go from single values up to the shape of the whole document. Erasing index 3 of four
// groups leaves 3, and erasing index 14 of fifteen levels leaves 14, the counts the messages
// quote. A fault in the root has no member to name, so "the document" stands in the field's place.
const Broken kBroken[] = {
    {"time with a fraction", [](Json& d) { Level(d)["time"] = 12.5; }, "groups[1][4].time",
     "12.5 is not a whole number of seconds"},
    {"time zero", [](Json& d) { Level(d)["time"] = 0; }, "groups[1][4].time", "0 is not a positive number of seconds"},
    {"time negative", [](Json& d) { Level(d)["time"] = -30; }, "groups[1][4].time", "-30 is not a positive"},
    {"time as text", [](Json& d) { Level(d)["time"] = "60"; }, "groups[1][4].time", "is not a number of seconds"},
    {"time too long for the countdown", [](Json& d) { Level(d)["time"] = 1e10; }, "groups[1][4].time",
     "is longer than 3600 seconds"},
    {"time missing", [](Json& d) { Level(d).erase("time"); }, "groups[1][4].time", "missing"},
    {"only zero targets",
     [](Json& d) { Level(d)["targetBirds"] = Json::parse(R"([{"BirdType": "pigeon", "Count": 0}, {"BirdType": "crow", "Count": 0}])"); },
     "groups[1][4].targetBirds", "no bird has a positive Count"},
    {"no targets", [](Json& d) { Level(d)["targetBirds"] = Json::array(); }, "groups[1][4].targetBirds",
     "no bird has a positive Count"},
    {"unknown bird", [](Json& d) { Level(d)["targetBirds"][0]["BirdType"] = "owl"; },
     "groups[1][4].targetBirds[0].BirdType", "\"owl\" is not a bird"},
    {"bird named by number", [](Json& d) { Level(d)["targetBirds"][0]["BirdType"] = 0; },
     "groups[1][4].targetBirds[0].BirdType", "must be a text"},
    {"negative count", [](Json& d) { Level(d)["targetBirds"][0]["Count"] = -2; },
     "groups[1][4].targetBirds[0].Count", "-2 is negative"},
    {"fractional count", [](Json& d) { Level(d)["targetBirds"][0]["Count"] = 2.5; },
     "groups[1][4].targetBirds[0].Count", "2.5 is not a whole number"},
    {"bird listed twice",
     [](Json& d) { Level(d)["targetBirds"].push_back(Json::parse(R"({"BirdType": "pigeon", "Count": 2})")); },
     "groups[1][4].targetBirds[1].BirdType", "\"pigeon\" is listed twice"},
    {"unknown award", [](Json& d) { Level(d)["defaultAwards"] = Json::parse(R"(["time", "bonus"])"); },
     "groups[1][4].defaultAwards[1]", "\"bonus\" is not an award"},
    {"award by number", [](Json& d) { Level(d)["defaultAwards"] = Json::parse("[2]"); },
     "groups[1][4].defaultAwards[0]", "2 is not an award"},
    {"awards missing", [](Json& d) { Level(d).erase("defaultAwards"); }, "groups[1][4].defaultAwards", "missing"},
    {"unknown weapon", [](Json& d) { Level(d)["lockGun"] = Json::parse(R"([{"DefaultGun": "bazooka", "DefaultAmmu": 5}])"); },
     "groups[1][4].lockGun[0].DefaultGun", "\"bazooka\" is not a weapon"},
    {"fire button as weapon", [](Json& d) { Level(d)["lockGun"] = Json::parse(R"([{"DefaultGun": "fireBTN", "DefaultAmmu": 5}])"); },
     "groups[1][4].lockGun[0].DefaultGun", "\"fireBTN\" is not a weapon"},
    {"misspelt field", [](Json& d) { Level(d)["tmie"] = 60; }, "groups[1][4].tmie", "is not a field of this record"},
    {"level not an object", [](Json& d) { Level(d) = 60; }, "groups[1][4]", "must be an object"},
    {"three groups", [](Json& d) { d["groups"].erase(3); }, "groups", "holds 3 groups, not 4"},
    {"group of fourteen", [](Json& d) { d["groups"][2].erase(14); }, "groups[2]", "holds 14 levels, not 15"},
    {"groups missing", [](Json& d) { d.erase("groups"); }, "groups", "missing"},
    {"document not an object", [](Json& d) { d = Json::array(); }, "the document", "must be an object"},
};

// Holds no state of its own. The cases need a suite apart from LevelCatalog because GoogleTest
// does not let plain and parameterised tests share one suite name.
class LevelCatalogRejects : public ::testing::TestWithParam<Broken> {};

}  // namespace

// One level is replaced by a record that uses every field, and the others stay plain. The time is
// written 75.0 to show that a whole number with a decimal point is taken, and the pigeon Count of
// 0 is allowed because the seagull's is positive.
TEST(LevelCatalog, ReadsEveryFieldOfAGoodFile) {
    Json document = GoodDocument();
    Level(document) = Json::parse(R"({"time": 75.0,
        "targetBirds": [{"BirdType": "seagull", "Count": 2}, {"BirdType": "pigeon", "Count": 0}],
        "defaultAwards": ["score", "time", "explode"],
        "lockGun": [{"DefaultGun": "colt", "DefaultAmmu": 20}]})");
    TempContentFolder temp;
    const auto file = temp.Write("levels.json", engine::DumpJson(document));

    LevelCatalog catalog;
    std::string error;
    ASSERT_TRUE(LoadLevelCatalog(file, &catalog, &error)) << error;
    // Stops the test before the fixed indexes below could reach past the end of a group.
    for (const auto& group : catalog.groups) ASSERT_EQ(group.size(), 15u);

    const LevelDefinder& level = catalog.groups[1][4];
    // The file holds no group or level number; the loader takes both from the record's place in
    // the lists, counting from 0.
    EXPECT_EQ(level.group, 1);
    EXPECT_EQ(level.level, 4);
    EXPECT_EQ(level.time, 75.0f);
    // The list order is kept: it is the order in which the spawner starts its routines.
    ASSERT_EQ(level.targetBirds.size(), 2u);
    EXPECT_EQ(level.targetBirds[0].BirdType, Birds::seagull);
    EXPECT_EQ(level.targetBirds[0].Count, 2);
    EXPECT_EQ(level.targetBirds[1].BirdType, Birds::pigeon);
    EXPECT_EQ(level.targetBirds[1].Count, 0);
    EXPECT_EQ(level.defaultAwards,
              (std::vector<AwardBoxType>{AwardBoxType::score, AwardBoxType::time, AwardBoxType::explode}));
    ASSERT_EQ(level.lockGun.size(), 1u);
    EXPECT_EQ(level.lockGun[0].DefaultGun, gunType::colt);
    EXPECT_EQ(level.lockGun[0].DefaultAmmu, 20);

    // The last level of the last group shows that the numbering runs on to the end. Its record has
    // no lockGun, which reads as an empty list.
    EXPECT_EQ(catalog.groups[3][14].group, 3);
    EXPECT_EQ(catalog.groups[3][14].level, 14);
    EXPECT_TRUE(catalog.groups[3][14].lockGun.empty());
}

TEST_P(LevelCatalogRejects, NamesTheFileAndTheField) {
    const Broken& broken = GetParam();
    Json document = GoodDocument();
    // The document is built anew for each case, so no damage carries over from one row to the
    // next.
    broken.change(document);
    TempContentFolder temp;
    const auto file = temp.Write("levels.json", engine::DumpJson(document));

    LevelCatalog catalog;
    // Puts one level into a catalog that is otherwise empty. If the loader filled or cleared the
    // caller's catalog before it had checked the file, group 0 would no longer hold exactly one
    // level.
    catalog.groups[0].push_back(LevelDefinder{});
    std::string error;
    EXPECT_FALSE(LoadLevelCatalog(file, &catalog, &error));
    EXPECT_TRUE(NamesFileAndField(error, file, broken.field, broken.reason));
    // A rejected file leaves what the caller held alone.
    EXPECT_EQ(catalog.groups[0].size(), 1u);
    // The damage sits in group 1 or later in most rows, so a loader that stored groups as it went
    // could have left some behind here.
    EXPECT_TRUE(catalog.groups[1].empty());
}

// Makes one test for each row of kBroken, so a failure names its row and the other rows still run.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, LevelCatalogRejects, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest takes only letters, digits and underscores in these
                                 // names: "time with a fraction" becomes "time_with_a_fraction".
                                 // The cast is needed because isalnum is undefined for a negative
                                 // char.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// The text breaks off inside the first level, so parsing fails before there is any field to name.
// That is why the checks below look for a message that begins with the file and the cause, and
// leave the wording after it open.
TEST(LevelCatalog, RejectsATextThatIsNotJsonOrAMissingFile) {
    TempContentFolder temp;
    const auto file = temp.Write("levels.json", R"({"groups": [[{"time": 60,)");
    LevelCatalog catalog;
    std::string error;
    EXPECT_FALSE(LoadLevelCatalog(file, &catalog, &error));
    EXPECT_EQ(error.rfind(file.string() + ": not JSON", 0), 0u) << error;

    // Empties the first message so that the second check cannot be met by what the earlier load
    // left behind.
    error.clear();
    // Nothing was written under this name in the fresh folder, so the path is sure to be missing.
    EXPECT_FALSE(LoadLevelCatalog(temp.folder() / "absent.json", &catalog, &error));
    EXPECT_EQ(error.rfind((temp.folder() / "absent.json").string() + ": cannot be read", 0), 0u) << error;
}
