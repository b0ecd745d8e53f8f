// The sixty levels the game ships: they load, and they keep to the rules of level design that
// make them playable: whole-second times, a real target, the bird kinds of each group, a pace a
// good player can keep with the birds the spawner releases, and a steady ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kinds/bird_table.h"
#include "level/level_catalog.h"

namespace {

const std::filesystem::path kLevelsFile = std::filesystem::path(FF_CONTENT_DIR) / "levels.json";

// Hits needed to bring a bird down: a seagull flees after the first, an eagle after the first two;
// a flock bird falls to the first.
int HitsPerBird(Birds kind) {
    if (kind == Birds::seagull) return 2;
    if (kind == Birds::eagle) return 3;
    return 1;
}

int RequiredHits(const LevelDefinder& level) {
    int hits = 0;
    for (const BirdClass& target : level.targetBirds) hits += target.Count * HitsPerBird(target.BirdType);
    return hits;
}

std::set<Birds> Kinds(const LevelDefinder& level) {
    std::set<Birds> kinds;
    for (const BirdClass& target : level.targetBirds) kinds.insert(target.BirdType);
    return kinds;
}

int Target(const LevelDefinder& level, Birds kind) {
    for (const BirdClass& target : level.targetBirds) {
        if (target.BirdType == kind) return target.Count;
    }
    return 0;
}

std::string Named(const LevelDefinder& level) {
    return "level " + std::to_string(level.group) + ":" + std::to_string(level.level);
}

class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadLevelCatalog(kLevelsFile, &catalog, &error)) << error;
    }
    LevelCatalog catalog;
};

}  // namespace

TEST_F(ShippedLevels, SixtyLevelsOfWholeSecondsEachWithATarget) {
    int count = 0;
    for (const auto& group : catalog.groups) {
        ASSERT_EQ(group.size(), 15u);
        for (const LevelDefinder& level : group) {
            ++count;
            EXPECT_EQ(level.time, std::floor(level.time)) << Named(level);
            EXPECT_GE(level.time, 45.0f) << Named(level);
            EXPECT_LE(level.time, 120.0f) << Named(level);
            EXPECT_GT(RequiredHits(level), 0) << Named(level);
        }
    }
    EXPECT_EQ(count, 60);
}

TEST_F(ShippedLevels, EachGroupFliesItsOwnBirds) {
    const std::set<Birds> pigeons{Birds::pigeon};
    const std::set<Birds> pigeonsAndSeagulls{Birds::pigeon, Birds::seagull};
    const std::set<Birds> crows{Birds::crow};
    std::set<Birds> everything;
    for (const BirdKind& bird : kBirdTable) everything.insert(bird.target);
    for (const LevelDefinder& level : catalog.groups[0]) EXPECT_EQ(Kinds(level), pigeons) << Named(level);
    for (const LevelDefinder& level : catalog.groups[1]) {
        EXPECT_EQ(Kinds(level), pigeonsAndSeagulls) << Named(level);
        EXPECT_GT(Target(level, Birds::seagull), 0) << Named(level);
    }
    for (const LevelDefinder& level : catalog.groups[2]) EXPECT_EQ(Kinds(level), crows) << Named(level);

    // Eagles always, with prey to hunt: pigeons first, then crows, and at the end every kind.
    const auto& last = catalog.groups[3];
    for (const LevelDefinder& level : last) {
        EXPECT_GT(Target(level, Birds::eagle), 0) << Named(level);
        const std::set<Birds> kinds = Kinds(level);
        EXPECT_TRUE(kinds.count(Birds::pigeon) || kinds.count(Birds::crow)) << Named(level) << " has no prey";
    }
    EXPECT_EQ(Kinds(last.front()), (std::set<Birds>{Birds::eagle, Birds::pigeon}));
    EXPECT_TRUE(Kinds(last[7]).count(Birds::crow));
    EXPECT_EQ(Kinds(last.back()), everything);
}

TEST_F(ShippedLevels, TargetsLeaveAGoodPlayerTimeToSpare) {
    for (const auto& group : catalog.groups) {
        for (const LevelDefinder& level : group) {
            // A good player lands a telling hit every three seconds at best.
            EXPECT_LE(RequiredHits(level) * 3.0f, level.time) << Named(level);
            // Eagles come one at a time, five or six seconds apart: ask for a quarter of them at most.
            const int eaglesReleased = static_cast<int>((level.time - 6.0f) / 6.0f) + 1;
            EXPECT_LE(Target(level, Birds::eagle) * 4, eaglesReleased) << Named(level);
        }
    }
    // The first ten levels teach the game: a pigeon every seven seconds or slower.
    for (int l = 0; l < 10; ++l) {
        const LevelDefinder& level = catalog.groups[0][static_cast<size_t>(l)];
        EXPECT_LE(RequiredHits(level) * 7.0f, level.time) << Named(level);
    }
}

TEST_F(ShippedLevels, DifficultyAndAwardsGrowThroughEachGroup) {
    for (size_t g = 0; g < catalog.groups.size(); ++g) {
        const auto& group = catalog.groups[g];
        std::set<AwardBoxType> kinds;
        for (size_t l = 1; l < group.size(); ++l) {
            EXPECT_GE(group[l].time, group[l - 1].time) << Named(group[l]);
            EXPECT_GE(group[l].defaultAwards.size(), group[l - 1].defaultAwards.size()) << Named(group[l]);
            // Group 3 starts over with each new pair of kinds; the others ramp without a dip.
            if (g < 3) {
                EXPECT_GE(RequiredHits(group[l]), RequiredHits(group[l - 1])) << Named(group[l]);
            }
        }
        for (const LevelDefinder& level : group) kinds.insert(level.defaultAwards.begin(), level.defaultAwards.end());
        EXPECT_EQ(kinds.size(), 3u) << "group " << g << " should hand out every kind of award box";
        EXPECT_GE(group.back().defaultAwards.size(), group.front().defaultAwards.size() + 2) << "group " << g;
        if (g > 0) {
            EXPECT_GE(group.front().defaultAwards.size(), catalog.groups[g - 1].front().defaultAwards.size())
                << "group " << g;
        }
    }
    EXPECT_LE(catalog.groups[0][0].defaultAwards.size(), 1u);
}
