// LocalDB's level progress operations on the document under "GroupsLevelInfo": four groups of
// fifteen level values, "-1" locked, "0" open, a positive number the score of a won level.
#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/data/json.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "state/local_db.h"
#include "state/stored_document.h"
#include "state/stored_number.h"

using engine::Json;

namespace {

constexpr int kLastLevel = 14;
constexpr std::string_view kLocked = "-1";
constexpr std::string_view kOpen = "0";

std::string Key(StrKey key) { return std::string(Name(key)); }

std::optional<Json> LoadLevels(std::string_view operation) {
    return LoadStoredDocument(StoredDocument::levels, operation);
}

}  // namespace

std::int32_t LocalDB::ReturnLevelState(int groupNUmber, int levelNumber) {
    std::optional<Json> document = LoadLevels("LocalDB.ReturnLevelState");
    if (!document) return 0;
    const Json* group = engine::Element((*document)[Key(StrKey::AllGroups)], groupNUmber);
    const Json* level = group ? engine::Element(*group, levelNumber) : nullptr;
    return engine::JsonAsInt(level);
}

bool LocalDB::IsGroupOpen(int groupNUmber) {
    if (groupNUmber == 0) return true;
    std::optional<Json> document = LoadLevels("LocalDB.IsGroupOpen");
    if (!document) return false;
    const Json& groups = (*document)[Key(StrKey::AllGroups)];
    // A group the document does not hold cannot be entered.
    const Json* previous = engine::Element(groups, groupNUmber - 1);
    if (!engine::Element(groups, groupNUmber) || !previous || !previous->is_array()) return false;
    for (const Json& level : *previous) {
        const std::string state = engine::JsonText(level);
        if (state == kLocked || state == kOpen) return false;
    }
    return true;
}

bool LocalDB::SetLevelScore(int groupNUmber, int levelNumber, std::string_view score) {
    constexpr std::string_view kOperation = "LocalDB.SetLevelScore";
    const std::optional<std::int32_t> points = ParseForOperation(score, kOperation, "the score");
    if (!points) return false;
    if (*points < 0) {
        // A negative value would lock the level that was just won.
        engine::Debug::LogError(std::string(kOperation) + ": the score \"" + std::string(score) +
                                "\" is negative; nothing was changed");
        return false;
    }
    std::optional<Json> document = LoadLevels(kOperation);
    const Json* stored = document ? engine::Member(*document, Name(StrKey::AllGroups)) : nullptr;
    if (!stored) {
        engine::Debug::LogError("GroupNode Is Null");
        engine::Debug::LogError(std::string(kOperation) +
                                ": the stored GroupsLevelInfo is not a level progress document; "
                                "nothing was changed");
        return false;
    }
    engine::Debug::Log("LocalDB.SetLevelScore AllGroups: " + engine::DumpJson(*stored));

    Json& groups = (*document)[Key(StrKey::AllGroups)];
    const Json* groupValue = engine::Element(groups, groupNUmber);
    if (!groupValue || !groupValue->is_array() || groupValue->empty()) {
        engine::Debug::LogError(std::string(kOperation) + ": the document has no group " +
                                std::to_string(groupNUmber) + "; nothing was changed");
        return false;
    }
    Json& group = groups[static_cast<std::size_t>(groupNUmber)];
    const int size = static_cast<int>(std::min<std::size_t>(group.size(), kLastLevel + 1));

    // The slot is the group's open level: the one played when it is open (so that a level won
    // with 0 points, which stays "0", does not take the next win), else the first open one,
    // else the level played, never beyond the last level.
    int slot = std::clamp(levelNumber, 0, kLastLevel);
    if (slot >= size || engine::JsonText(group[static_cast<std::size_t>(slot)]) != kOpen) {
        for (int level = 0; level < size; ++level) {
            if (engine::JsonText(group[static_cast<std::size_t>(level)]) == kOpen) {
                slot = level;
                break;
            }
        }
    }
    if (slot >= size) {
        engine::Debug::LogError(std::string(kOperation) + ": group " + std::to_string(groupNUmber) +
                                " has no level " + std::to_string(slot) + "; nothing was changed");
        return false;
    }
    // Written in plain decimal, so that the texts "-1" and "0" keep meaning locked and open.
    group[static_cast<std::size_t>(slot)] = std::to_string(*points);

    // Open what follows: the next level, or after the last one the next group's first level.
    if (slot == kLastLevel) {
        const std::size_t nextGroup = static_cast<std::size_t>(groupNUmber) + 1;
        if (nextGroup < groups.size() && groups[nextGroup].is_array() && !groups[nextGroup].empty()) {
            groups[nextGroup][0] = std::string(kOpen);
        }
    } else if (slot + 1 < size) {
        group[static_cast<std::size_t>(slot + 1)] = std::string(kOpen);
    }

    engine::StoreGroup change;
    LocalDB::GroupsLevelInfo(engine::DumpJson(*document));
    if (!change.Commit()) return false;
    engine::Debug::Log("In Set Level Score GroupsNode.ToString(): " + LocalDB::GroupsLevelInfo());
    return true;
}

bool LocalDB::RecordWin(int groupNUmber, int levelNumber, std::string_view score) {
    constexpr std::string_view kOperation = "LocalDB.RecordWin";
    const std::optional<std::int32_t> points = ParseForOperation(score, kOperation, "the score");
    if (!points) return false;
    const std::optional<std::int32_t> total = ParseForOperation(PlayerScore(), kOperation, "the total score");
    if (!total) return false;
    engine::StoreGroup win;
    if (!SetLevelScore(groupNUmber, levelNumber, score)) return false;
    PlayerScore(std::to_string(ClampedSum(std::int64_t{*total} + *points)));
    return win.Commit();
}

void LocalDB::KeepLastGoodCopy() {
    // Made once the operation under way is kept, so the copy holds it.
    engine::PlayerPrefs::AfterCommit([] { engine::PlayerPrefs::KeepLastGoodCopy(); });
}
