// The whole content folder as the game loads it before anything starts: the shipped folder
// loads, and a damaged level or weapons file stops the load with that file and field named.
#include <fstream>

#include "content_fixture.h"
#include "scenes/game_content.h"

using content_tests::NamesFileAndField;
using content_tests::TempContentFolder;

namespace {

// The stream is binary so that line ends come through unchanged and the copies match the shipped
// bytes. A file that cannot be opened gives an empty text, in which Replaced then finds nothing
// and throws.
std::string ReadShipped(const std::string& name) {
    std::ifstream in(std::filesystem::path(FF_CONTENT_DIR) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of the shipped folder with one file replaced.
void CopyShippedExcept(const TempContentFolder& temp, const std::string& replaced, const std::string& text) {
    for (const auto& entry : std::filesystem::directory_iterator(FF_CONTENT_DIR)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        // The rest of the folder stays as shipped, so the one damaged file is the only reason the
        // load can stop.
        temp.Write(name, name == replaced ? text : ReadShipped(name));
    }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // Without the throw a reworded shipped file would be copied undamaged, and the test would fail
    // far from the cause. Only the first match is replaced.
    if (at == std::string::npos) throw std::logic_error("\"" + from + "\" is not in the shipped file");
    return text.replace(at, from.size(), to);
}

}  // namespace

TEST(ContentStartup, TheShippedFolderLoads) {
    const ContentLoad load = LoadGameContent(FF_CONTENT_DIR);
    ASSERT_TRUE(load.content) << load.error;
    EXPECT_EQ(load.content->levels.groups[0].size(), 15u);
    EXPECT_EQ(load.content->weapons.InitGunList.size(), 5u);
}

TEST(ContentStartup, ADamagedWeaponsFileStopsTheLoadNamingFileAndField) {
    TempContentFolder temp;
    CopyShippedExcept(temp, "weapons.json",
                      Replaced(ReadShipped("weapons.json"), R"("DefaultState": "readyForShop")", R"("DefaultState": "forSale")"));
    const ContentLoad load = LoadGameContent(temp.folder());
    EXPECT_FALSE(load.content);
    // The index follows from the shipped order: the first record for sale is the second in the
    // list.
    EXPECT_TRUE(NamesFileAndField(load.error, temp.folder() / "weapons.json", "InitGunList[1].DefaultState",
                                  "\"forSale\" is not a weapon state"));
}

TEST(ContentStartup, ADamagedLevelsFileStopsTheLoadNamingFileAndField) {
    TempContentFolder temp;
    // The search text includes the spacing of the shipped file. 60.5 is still valid JSON, so the
    // refusal comes from the check on time and not from the parser.
    CopyShippedExcept(temp, "levels.json", Replaced(ReadShipped("levels.json"), R"({"time": 60,)", R"({"time": 60.5,)"));
    const ContentLoad load = LoadGameContent(temp.folder());
    EXPECT_FALSE(load.content);
    EXPECT_TRUE(NamesFileAndField(load.error, temp.folder() / "levels.json", "groups[0][0].time",
                                  "60.5 is not a whole number of seconds"));
}
