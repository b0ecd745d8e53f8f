// LocalDB's level progress operations on the stored document.
#include "documents.h"
#include "platform/store/player_prefs.h"
#include "state_fixture.h"

using state_tests::FirstRunLevels;
using state_tests::kFirstRunLevelDocument;
using state_tests::LevelDocument;
using state_tests::LevelValues;
using state_tests::LocalDbTest;
using state_tests::WinGroup;

TEST_F(LocalDbTest, FirstRunProgress) {
    LocalDB::GroupsLevelInfo(kFirstRunLevelDocument);
    // Ties the builder to the written-out document, so the tests below can rely on LevelDocument
    // for their expected texts.
    ASSERT_EQ(LevelDocument(FirstRunLevels()), kFirstRunLevelDocument);
    // 0 stands for an open level not yet won, -1 for a locked one.
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 0), 0);
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 1), -1);
    EXPECT_TRUE(LocalDB::IsGroupOpen(0));
    EXPECT_FALSE(LocalDB::IsGroupOpen(1));
    EXPECT_FALSE(LocalDB::IsGroupOpen(2));
}

TEST_F(LocalDbTest, LevelStatesOutsideTheDocumentReadZero) {
    LevelValues levels = FirstRunLevels();
    // A score in a locked group is still returned: reading a level does not ask whether its group
    // is open.
    levels[1][3] = "135";
    LocalDB::GroupsLevelInfo(LevelDocument(levels));
    EXPECT_EQ(LocalDB::ReturnLevelState(1, 3), 135);
    // Just outside each edge: levels run from 0 to 14 and groups from 0 to 3. The answer 0 is the
    // same as for an open level, so callers can't tell the two apart.
    for (const auto& [group, level] : {std::pair{0, 15}, {2, 15}, {4, 0}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(LocalDB::ReturnLevelState(group, level), 0) << group << ":" << level;
    }
    EXPECT_EQ(Errors(), 0);
    // A level value that is no integer makes the whole document damage: it is not used.
    levels[1][4] = "abc";
    LocalDB::GroupsLevelInfo(LevelDocument(levels));
    // The 135 next to the damaged value is no longer read either; level 3 falls back to 0.
    EXPECT_EQ(LocalDB::ReturnLevelState(1, 3), 0);
    EXPECT_EQ(Errors(), 1);
}

// One call makes two changes: the score replaces the open mark, and the following level goes from
// "-1" to "0".
TEST_F(LocalDbTest, WinningTheOpenLevelStoresItsScoreAndOpensTheNext) {
    LocalDB::GroupsLevelInfo(kFirstRunLevelDocument);
    LocalDB::SetLevelScore(0, 0, "135");
    LevelValues expected = FirstRunLevels();
    expected[0][0] = "135";
    expected[0][1] = "0";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(expected));
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 0), 135);
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 1), 0);
    EXPECT_TRUE(log.Contains("In Set Level Score GroupsNode.ToString(): " + LevelDocument(expected)));
    // Storing a score raises none of the events the fixture records.
    EXPECT_EQ(events.heard(), state_tests::Heard{});
}

TEST_F(LocalDbTest, WinningTheLastLevelOfAGroupOpensTheNextGroup) {
    LevelValues levels = FirstRunLevels();
    WinGroup(levels, 0, "50");
    WinGroup(levels, 1, "60");
    // Reopens the last level after WinGroup has filled the group, so exactly one win is missing.
    levels[1][14] = "0";
    LocalDB::GroupsLevelInfo(LevelDocument(levels));
    EXPECT_FALSE(LocalDB::IsGroupOpen(2));

    LocalDB::SetLevelScore(1, 14, "210");
    levels[1][14] = "210";
    // The level after 1:14 is 2:0, since a win on the last slot carries over into the next group.
    levels[2][0] = "0";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(levels));
    EXPECT_TRUE(LocalDB::IsGroupOpen(2));
    EXPECT_FALSE(LocalDB::IsGroupOpen(3));
}

TEST_F(LocalDbTest, WinningTheVeryLastLevelOpensNothingFurther) {
    LevelValues levels = FirstRunLevels();
    for (int group = 0; group < 4; ++group) WinGroup(levels, group, "70");
    levels[3][14] = "0";
    LocalDB::GroupsLevelInfo(LevelDocument(levels));
    LocalDB::SetLevelScore(3, 14, "300");
    // There is no slot after 3:14, so the score is the only difference.
    levels[3][14] = "300";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(levels));
}

TEST_F(LocalDbTest, AGroupOpensOnlyOnceEveryLevelBeforeItIsWon) {
    // A locked level and an open one both count as not won.
    for (const char* unfinished : {"-1", "0"}) {
        // First, middle and last level, so a check that looks at just one end of the group would
        // fail.
        for (int level : {0, 7, 14}) {
            LevelValues levels = FirstRunLevels();
            WinGroup(levels, 0, "40");
            levels[0][static_cast<std::size_t>(level)] = unfinished;
            LocalDB::GroupsLevelInfo(LevelDocument(levels));
            EXPECT_FALSE(LocalDB::IsGroupOpen(1)) << unfinished << " at level " << level;
        }
    }
    LevelValues levels = FirstRunLevels();
    WinGroup(levels, 0, "40");
    LocalDB::GroupsLevelInfo(LevelDocument(levels));
    EXPECT_TRUE(LocalDB::IsGroupOpen(1));
    // Groups the document does not hold never open.
    EXPECT_FALSE(LocalDB::IsGroupOpen(-1));
    LevelValues all = FirstRunLevels();
    for (int group = 0; group < 4; ++group) WinGroup(all, group, "40");
    LocalDB::GroupsLevelInfo(LevelDocument(all));
    EXPECT_TRUE(LocalDB::IsGroupOpen(3));
    // All four groups are won, so only the missing group itself can keep this one closed.
    EXPECT_FALSE(LocalDB::IsGroupOpen(4));
}

TEST_F(LocalDbTest, TheSlotIsTheGroupsOpenLevel) {
    LevelValues levels = FirstRunLevels();
    levels[0][0] = "20";
    levels[0][1] = "0";
    LocalDB::GroupsLevelInfo(LevelDocument(levels));
    // Told of another level, the win still goes to the one that is open.
    LocalDB::SetLevelScore(0, 5, "90");
    levels[0][1] = "90";
    levels[0][2] = "0";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(levels));

    // With no open level in the group, the level given is used, never beyond the last.
    LevelValues none = FirstRunLevels();
    // Locks the group's only open level, which leaves the given level number to decide.
    none[0][0] = "-1";
    LocalDB::GroupsLevelInfo(LevelDocument(none));
    // 20 is cut to 14, the last level. Its win opens group 1 level 0, although the rest of group 0
    // is not won.
    LocalDB::SetLevelScore(0, 20, "15");
    none[0][14] = "15";
    none[1][0] = "0";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(none));
}

TEST_F(LocalDbTest, AWinWithNoPointsKeepsTheLevelOpenAndOpensTheNext) {
    LocalDB::GroupsLevelInfo(kFirstRunLevelDocument);
    // A score of 0 is stored as "0", the same text as an open level, so levels 0 and 1 now both
    // count as open.
    LocalDB::SetLevelScore(0, 0, "0");
    LevelValues levels = FirstRunLevels();
    levels[0][1] = "0";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(levels));
    // The next win lands on the level that was played, not on the earlier open one.
    LocalDB::SetLevelScore(0, 1, "40");
    levels[0][1] = "40";
    levels[0][2] = "0";
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), LevelDocument(levels));
}

TEST_F(LocalDbTest, ProgressWithoutADocument) {
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 0), 0);
    // Group 0 counts as open even with nothing stored; the others need won levels to prove it.
    EXPECT_TRUE(LocalDB::IsGroupOpen(0));
    for (int group : {1, 2, 3}) EXPECT_FALSE(LocalDB::IsGroupOpen(group));
    LocalDB::SetLevelScore(0, 0, "135");
    // A win does not create the document, so the score is not kept.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GroupsLevelInfo"));
    EXPECT_TRUE(log.Contains("GroupNode Is Null"));
}

TEST_F(LocalDbTest, SetLevelScoreThatCannotBeRecordedWritesNothing) {
    struct Case {
        const char* name;
        std::string document;
        int group;
        const char* score;
    };
    // "-1" parses as an integer but would read back as a locked level, so it is refused. Groups 4
    // and -1 lie just outside the four stored ones.
    const Case cases[] = {
        {"score not an integer", kFirstRunLevelDocument, 0, "abc"},
        {"negative score", kFirstRunLevelDocument, 0, "-1"},
        {"document not JSON", "{\"AllGroups\":[[\"0\"", 0, "10"},
        {"no AllGroups", R"({"AllGuns":[]})", 0, "10"},
        {"group outside the document", kFirstRunLevelDocument, 4, "10"},
        {"negative group", kFirstRunLevelDocument, -1, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalDB::GroupsLevelInfo(c.document);
        log.Clear();
        LocalDB::SetLevelScore(c.group, 0, c.score);
        EXPECT_EQ(LocalDB::GroupsLevelInfo(), c.document);
        // Only a lower bound: the number of errors per failure is left open, but no failure may be
        // silent.
        EXPECT_GE(Errors(), 1);
    }
}
