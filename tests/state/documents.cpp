// Builders of the test documents.
#include "documents.h"

#include "platform/data/json.h"

namespace state_tests {

// Covers three states: one gun open, one ready for the shop, two locked. The values are matched to
// the record's fields by position.
std::vector<GunRecord> SceneGuns() {
    return {
        {gunType::tirkaman, 20, gunState::open, 0, 0, 0},
        {gunType::colt, 30, gunState::readyForShop, 300, 0, 50},
        {gunType::shotgun, 12, gunState::locked, 800, 1, 80},
        {gunType::ak47, 60, gunState::locked, 1500, 0, 120},
    };
}

// Four groups of fifteen levels, all "-1" except the very first, which is "0".
LevelValues FirstRunLevels() {
    std::vector<std::string> firstGroup(15, "-1");
    firstGroup.front() = std::string("0");
    LevelValues levels(4, std::vector<std::string>(15, "-1"));
    levels.front() = std::move(firstGroup);
    return levels;
}

// Changes the levels in place; the group must be an existing index, since it is not checked.
void WinGroup(LevelValues& levels, int group, const std::string& score) {
    for (std::string& level : levels[static_cast<std::size_t>(group)]) level = score;
}

std::string LevelDocument(const LevelValues& levels) {
    engine::Json document = engine::Json::object();
    document["AllGroups"] = levels;
    return document.dump();
}

}  // namespace state_tests
