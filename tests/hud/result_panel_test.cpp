// The result panel: the rows per kind, the scores, and the buttons of a win and a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hud_fixture.h"
#include "kinds/bird_table.h"
#include "platform/media/audio_source.h"
#include "platform/media/audio_system.h"

using hud_tests::LevelSceneTest;

namespace {

engine::GameObject& Child(engine::GameObject& row, int index) { return row.transform().GetChild(index)->gameObject(); }

// The text is dereferenced without a null check, so a row passed here must have one under its
// first child.
std::string RowText(engine::GameObject& row) {
    return Child(row, 0).GetComponentInChildren<engine::Text>(true)->text;
}

}  // namespace

// Countdown and result logic run for real here; only the stored numbers are forced. That lets a
// test choose a win or a loss without shooting any birds. The level is left ended, with the result
// panel open.
struct ResultPanelTest : LevelSceneTest {
    // Ends the level with these targets and kills (pigeon, crow, seagull, eagle).
    void FinishWith(std::array<const char*, 4> targets, std::array<const char*, 4> kills, const char* levelScore) {
        StartLevel();
        PressStart();
        // The targets are written after the start because starting a level stores that level's own
        // targets, which would overwrite earlier values.
        LocalDB::LevelTargetPigeons(targets[0]);
        LocalDB::LevelTargetCrow(targets[1]);
        LocalDB::LevelTargetSeagull(targets[2]);
        LocalDB::LevelTargetEagles(targets[3]);
        LocalDB::KilledPigeon(kills[0]);
        LocalDB::KilledCrow(kills[1]);
        LocalDB::KilledSeeGull(kills[2]);
        LocalDB::KilledEagles(kills[3]);
        // Writing the kill counters directly awards no points, so the level score has to be stored
        // separately.
        LocalDB::CurrentLevelScore(levelScore);
        // The level ends when a countdown step takes the clock below zero. From "0" the next step
        // gives "-1", and 1.1 seconds is long enough for one such step.
        LocalDB::CurrentTime("0");
        h.Seconds(1.1);
        // A fatal assertion returns only from this helper, so the calling test still runs its
        // remaining checks.
        ASSERT_TRUE(result().gameObject().activeSelf());
    }
};

TEST_F(ResultPanelTest, ALossShowsZeroAsTheLevelScoreWhateverWasBroughtDown) {
    LocalDB::PlayerScore("120");
    // Three of four pigeons and none of one eagle leave two targets unmet. The five seagulls,
    // which had no target, do not make up for them.
    FinishWith({"4", "2", "0", "1"}, {"3", "2", "5", "0"}, "105");
    EXPECT_EQ(result().GameResultTXT->text, "Sorry, You Lost :(");
    EXPECT_EQ(result().LevelScoreText->text, "0");
    EXPECT_EQ(result().TotalPlayerScoreText->text, "120");
    EXPECT_TRUE(result().AgainButton->activeSelf());
    EXPECT_FALSE(result().nextButton->activeSelf());
    EXPECT_TRUE(h.log().Contains("You Loss"));
}

TEST_F(ResultPanelTest, AWinShowsTheLevelScoreAndTheTotalThatIncludesIt) {
    LocalDB::PlayerScore("120");
    // Three crows against a target of one still count as met, and the zero targets ask for
    // nothing. The total becomes 120 + 40 = 160.
    FinishWith({"2", "1", "0", "0"}, {"2", "3", "0", "0"}, "40");
    EXPECT_EQ(result().GameResultTXT->text, "Congratulation, You Won :)");
    EXPECT_EQ(result().LevelScoreText->text, "40");
    EXPECT_TRUE(result().LevelScoreText->gameObject().activeSelf());
    EXPECT_EQ(result().TotalPlayerScoreText->text, "160");
    EXPECT_TRUE(result().nextButton->activeSelf());
    EXPECT_FALSE(result().AgainButton->activeSelf());
    EXPECT_TRUE(h.log().Contains("You win"));
}

TEST_F(ResultPanelTest, RowsOfKindsWithoutTargetAreHidden) {
    FinishWith({"4", "2", "0", "1"}, {"3", "2", "5", "0"}, "105");
    // This is fatal because the loop below indexes the rows directly.
    ASSERT_EQ(result().AllTargetBirds.size(), kBirdKinds);
    struct Row { size_t index; bool shown; const char* text; };
    // Seagulls have a target of 0, so their row stays hidden although five were brought down. The
    // other rows read "killed / target".
    for (const Row& row : {Row{0, true, "3 / 4"}, Row{1, true, "2 / 2"}, Row{2, false, nullptr}, Row{3, true, "0 / 1"}}) {
        engine::GameObject& object = *result().AllTargetBirds[row.index];
        EXPECT_EQ(object.activeSelf(), row.shown) << row.index;
        if (!row.shown) continue;
        EXPECT_EQ(RowText(object), row.text);
        // The same children are expected on a met row (2 / 2) and on unmet ones (3 / 4, 0 / 1), so
        // their state does not depend on reaching the target.
        EXPECT_TRUE(Child(object, 0).activeSelf());
        EXPECT_TRUE(Child(object, 1).activeSelf());
        EXPECT_FALSE(Child(object, 2).activeSelf());
    }
}

TEST_F(ResultPanelTest, TheDisplayKeepsItsLastValuesOnceTheLevelHasEnded) {
    FinishWith({"4", "2", "0", "1"}, {"3", "2", "5", "0"}, "105");
    const std::string shown = display().CounterTXT->text;
    LocalDB::KilledPigeon("9");
    h.Frames(60);
    EXPECT_EQ(display().CounterTXT->text, shown);
    // "9 / 4" is what the pigeon count would read if the display had picked up the late change to
    // the store.
    EXPECT_NE(display().CountOf(EntityType::pigeon)->text, "9 / 4");
}

TEST_F(ResultPanelTest, TheLevelMusicLoopsQuietlyUntilTheResultPanelStopsIt) {
    StartLevel();
    PressStart();
    ASSERT_NE(result().MainMusic, nullptr);
    const auto* music = result().MainMusic->GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip);
    EXPECT_TRUE(music->isPlaying());
    // It comes round again rather than ending with its clip.
    h.Seconds(music->clip->length() * 1.5);
    EXPECT_TRUE(music->isPlaying());
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    const auto started = std::find_if(audio.played().begin(), audio.played().end(),
                                      [](const engine::PlayedSound& s) { return s.source == "MainMusic"; });
    ASSERT_NE(started, audio.played().end());
    EXPECT_TRUE(started->loop);
    EXPECT_LE(started->volume, 0.3f);  // under the effects, which play at full volume

    // The sound switch silences it with everything else.
    std::vector<float> mix(512, 1.0f);
    // The buffer starts full of ones, so all zeros prove that the mix wrote silence rather than
    // leaving the buffer untouched.
    engine::AudioListener::SetVolume(0.0f);
    audio.Mix(mix.data(), static_cast<int>(mix.size()), 22050);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s == 0.0f; }));
    engine::AudioListener::SetVolume(1.0f);
    audio.Mix(mix.data(), static_cast<int>(mix.size()), 22050);
    // The muted mix left only zeros behind, so a nonzero sample must come from this second mix.
    // Muting therefore did not stop the music.
    EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](float s) { return s != 0.0f; }));

    LocalDB::CurrentTime("0");
    h.Seconds(1.1);
    ASSERT_TRUE(result().gameObject().activeSelf());
    // The music object is deactivated, not destroyed, which keeps the pointer valid for the next
    // check.
    EXPECT_FALSE(result().MainMusic->activeSelf());
    EXPECT_FALSE(music->isPlaying());
}
