// LocalDB's coin and score operations: what they store and what they announce, and parse
// failures that change and announce nothing.
#include <functional>
#include <optional>

#include "platform/store/player_prefs.h"
#include "state_fixture.h"

using engine::PlayerPrefs;
using state_tests::Heard;
using state_tests::LocalDbTest;

TEST_F(LocalDbTest, CoinsBeforeAnyWriteReadEmpty) { EXPECT_EQ(LocalDB::PlayerCoin(), ""); }

// Runs each row from a known stored value, then compares the stored text, the announcements and
// the number of logged errors. Setting keeps the accepted text as given ("007" stays "007"), while
// changing writes the computed number ("007" plus 0 gives "7"). Both stop at 0, and a sum above
// 2147483647 stays there.
TEST_F(LocalDbTest, SetAndChangeOperations) {
    struct Operation {
        // All five methods share one signature, so a single loop can run them through the pointer.
        // The key is where the method stores its value.
        const char* name;
        const char* key;
        bool (*run)(std::string_view);
    };
    const Operation setCoin{"SetPlayerCoin", "PlayerCoin", &LocalDB::SetPlayerCoin};
    const Operation setScore{"SetPlayerScore", "PlayerScore", &LocalDB::SetPlayerScore};
    const Operation changeCoin{"ChangePlayerCoin", "PlayerCoin", &LocalDB::ChangePlayerCoin};
    const Operation changeScore{"ChangePlayerScore", "PlayerScore", &LocalDB::ChangePlayerScore};
    // Stores under its own key but announces playerScore, the same as the total score does.
    const Operation changeLevel{"ChangeCurrentPlayerScore", "CurrentLevelScore",
                                &LocalDB::ChangeCurrentPlayerScore};

    struct Case {
        // A reference, so the operations above must outlive the table.
        const Operation& operation;
        std::optional<std::string> stored;  // nullopt: the key was never written
        const char* argument;
        std::optional<std::string> expected;
        // Left empty, it also marks the row as a failure, for which the loop expects one error.
        Heard heard;
    };
    const Case cases[] = {
        {setCoin, "100", "-5", "0", {"UI playerCoin 0"}},
        {setCoin, "100", "007", "007", {"UI playerCoin 007"}},
        {setCoin, std::nullopt, "250", "250", {"UI playerCoin 250"}},
        {setCoin, "100", "abc", "100", {}},
        {setCoin, "100", "", "100", {}},
        {setScore, "10", "-1", "0", {"UI playerScore 0"}},
        {setScore, "10", "+40", "+40", {"UI playerScore +40"}},
        {changeCoin, "120", "-500", "0", {"UI playerCoin 0"}},
        {changeCoin, "120", "+5", "125", {"UI playerCoin 125"}},
        {changeCoin, "120", "-120", "0", {"UI playerCoin 0"}},
        {changeCoin, "120", "abc", "120", {}},
        {changeCoin, "120", "1.5", "120", {}},
        {changeCoin, std::nullopt, "5", std::nullopt, {}},
        {changeCoin, "lots", "5", "lots", {}},
        {changeCoin, "2147483647", "1", "2147483647", {"UI playerCoin 2147483647"}},
        {changeScore, "90", "+10", "100", {"UI playerScore 100"}},
        {changeScore, "007", "0", "7", {"UI playerScore 7"}},
        {changeLevel, "40", "+5", "45", {"UI playerScore 45"}},
        {changeLevel, "40", "-45", "0", {"UI playerScore 0"}},
        {changeLevel, "40", "5.0", "40", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation.name) + "(\"" + c.argument + "\") on " +
                     c.stored.value_or("(absent)"));
        // Deleting first makes a row without a stored value start with no key at all, not with the
        // previous row's result.
        PlayerPrefs::DeleteKey(c.operation.key);
        if (c.stored) PlayerPrefs::SetString(c.operation.key, *c.stored);
        events.Clear();
        log.Clear();

        c.operation.run(c.argument);

        // An absent key and an empty text both read as "", so the key itself is checked too.
        EXPECT_EQ(PlayerPrefs::HasKey(c.operation.key), c.expected.has_value());
        EXPECT_EQ(PlayerPrefs::GetString(c.operation.key), c.expected.value_or(""));
        EXPECT_EQ(events.heard(), c.heard);
        // A failure is an error in the log; a success logs none.
        EXPECT_EQ(Errors(), c.heard.empty() ? 1 : 0);
    }
}

TEST_F(LocalDbTest, ListenersReadTheValueAlreadyStored) {
    struct Reader {
        std::string seen;
        void Heard(UIType, const std::string&) { seen = LocalDB::PlayerCoin(); }
    } reader;
    // The event is static and the reader is local, so it has to be removed again before the test
    // ends.
    LocalDB::OnUIChanged.Add(&reader, &Reader::Heard);
    LocalDB::PlayerCoin("10");
    // 10 plus 15 is 25. Were the announcement raised before the write, the reader would see "10".
    LocalDB::ChangePlayerCoin("+15");
    LocalDB::OnUIChanged.Remove(&reader, &Reader::Heard);
    EXPECT_EQ(reader.seen, "25");
}
