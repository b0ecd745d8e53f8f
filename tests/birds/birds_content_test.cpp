// The birds' authored values: the shipped file loads with the spawner's rules, and a faulty file
// is refused with the field named, leaving the loaded values as they were.
#include <gtest/gtest.h>

#include <fstream>

#include "birds/birds_content.h"
#include "support/temp_store.h"

namespace {

// Loads the authored bird values and checks both the accepted file and a set of broken ones. The
// broken files are made by editing one piece of the shipped text, so each differs from a valid
// file only in the fault under test, apart from two documents that are wrong as a whole. A stream
// that fails to open yields an empty text here, which Replace then reports.
std::string Shipped() {
    std::ifstream in(std::filesystem::path(FF_CONTENT_DIR) / "birds.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // The text has to match to the space, and only its first occurrence is changed. If the shipped
    // file is reworded, this fails rather than letting a case run unedited without notice.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(BirdsContent, TheShippedFileHoldsTheSpawnersRulesAndPoolsForItsCaps) {
    BirdsContent content;
    std::string error;
    // Stops here on failure, since the checks below would only read default values.
    ASSERT_TRUE(LoadBirdsContent(std::filesystem::path(FF_CONTENT_DIR) / "birds.json", &content, &error)) << error;
    EXPECT_EQ(content.Of(EntityType::pigeon).spawn.cap, 10);
    EXPECT_EQ(content.Of(EntityType::crow).spawn.cap, 8);
    EXPECT_EQ(content.Of(EntityType::seeGull).spawn.cap, 5);
    // A pool holds at least as many birds as the spawner's cap, so the cap can be reached.
    EXPECT_GE(content.Of(EntityType::pigeon).pool, 10);
    EXPECT_GE(content.Of(EntityType::crow).pool, 8);
    EXPECT_GE(content.Of(EntityType::seeGull).pool, 5);
    EXPECT_GE(content.Of(EntityType::eagle).pool, 1);
    EXPECT_FLOAT_EQ(content.Of(EntityType::pigeon).spawn.fullWait, 3.0f);
    EXPECT_FLOAT_EQ(content.Of(EntityType::crow).spawn.minOffset, -30.0f);
    EXPECT_EQ(content.eagleSpawn.minWait, 5);
    EXPECT_EQ(content.eagleSpawn.maxWait, 7);
}

TEST(BirdsContent, FaultyFilesAreRefusedWithTheirField) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string good = Shipped();
    struct Case {
        std::string text;
        const char* field;
    };
    // Several cases sit right at a rule's edge: 9 pigeons is one below the cap of 10, and a
    // maxWait of 5 equals the eagle's minWait, so the maximum has to be strictly greater.
    const Case cases[] = {
        {Replace(good, "\"pigeons\": 12", "\"pigeons\": 9"), "pools.pigeons"},
        {Replace(good, "\"crows\": 10", "\"crows\": \"ten\""), "pools.crows"},
        {Replace(good, "\"effects\": 2", "\"effects\": 32"), "layers.effects"},
        {Replace(good, "\"minOffset\": -25.0", "\"minOffset\": 26.0"), "spawn.pigeon.minOffset"},
        {Replace(good, "\"maxWait\": 7", "\"maxWait\": 5"), "spawn.eagle.maxWait"},
        {Replace(good, "\"color\": [0.55, 0.58, 0.66]", "\"color\": [0.55, 1.58, 0.66]"), "looks.pigeon.color"},
        {Replace(good, "\"explosionRadius\": 8.0,", ""), "effects.explosionRadius"},
        {"[1, 2]", "the document: must be an object"},
        {"{\"layers\": ", "not JSON"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / "birds.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load; each case overwrites the previous one.
        std::ofstream(file) << c.text;
        BirdsContent content;
        // 42 differs from the 12 in the shipped file, so a load that stored values before meeting
        // the fault could be noticed.
        content.Of(EntityType::pigeon).pool = 42;
        std::string error;
        EXPECT_FALSE(LoadBirdsContent(file, &content, &error)) << c.field;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find("birds.json"), std::string::npos) << error;
        EXPECT_EQ(content.Of(EntityType::pigeon).pool, 42);
    }
    std::string error;
    BirdsContent content;
    EXPECT_FALSE(LoadBirdsContent(folder / "missing.json", &content, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    std::filesystem::remove_all(folder);
}
