// GameState: level start, the countdown, kills and the result.
#include "level/game_state.h"

#include <array>
#include <charconv>
#include <optional>

#include "kinds/kills.h"
#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "menus/audio_player.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/int_parse.h"
#include "platform/store/store_group.h"
#include "server/level_scores.h"
#include "state/local_db.h"

GameState* GameState::Instance = nullptr;

namespace {

// The shortest plain decimal text of a time: 90.0 reads "90" and a million seconds "1000000",
// never an exponent, which the countdown could not read back as a whole number.
std::string SecondsText(float seconds) {
    std::array<char, 64> text{};
    const auto [end, failed] = std::to_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (failed != std::errc()) return "0";
    return std::string(text.data(), end);
}

// Sets a kind's target and shows its icon only when the level asks for that kind.
void ApplyTarget(int count, const BirdKind& bird, engine::GameObject* icon) {
    bird.SetTarget(std::to_string(count));
    if (icon) icon->SetActive(count != 0);
}

int ParseOrZero(const std::string& text, const char* what) {
    const std::optional<std::int32_t> value = engine::ParseInt(text);
    if (!value) engine::Debug::LogError(std::string("GameState: ") + what + " is not a number: \"" + text + "\"");
    return value.value_or(0);
}

}  // namespace

void GameState::Awake() {
    reachTargetTme = false;
    Instance = this;
    Kills::OnEntityKilled.Add(this, &GameState::Killed);
    InitLevel();
}

void GameState::OnDestroy() {
    Kills::OnEntityKilled.Remove(this, &GameState::Killed);
    if (Instance == this) Instance = nullptr;
}

void GameState::Killed(EntityType type) {
    if (Instance == this) EntityKilled(type);
}

void GameState::InitLevel() {
    if (!SenceManager::Instance || !SenceManager::Instance->CurrentLevelStruct) {
        // The scene manager has already logged it and sends the player back to the menu.
        return;
    }
    CurrentLevel = SenceManager::Instance->CurrentLevelStruct;
    const LevelDefinder& level = CurrentLevel->thisLevel;
    // The level's counters start as one group: a level whose old counts could not be cleared
    // would meet its targets at once, so it does not start at all.
    engine::StoreGroup reset;
    LocalDB::GamePlayLoaded(1);
    LocalDB::LevelTime(SecondsText(level.time));
    LocalDB::CurrentTime(LocalDB::LevelTime());

    LocalDB::CurrentLevelScore("0");
    for (const BirdKind& bird : kBirdTable) bird.SetKilled("0");
    for (const BirdKind& bird : kBirdTable) bird.SetTarget("0");

    for (const BirdClass& target : level.targetBirds) {
        if (const BirdKind* bird = BirdOf(target.BirdType)) {
            ApplyTarget(target.Count, *bird, targetEntries[RowOf(*bird)]);
        }
    }

    if (!reset.Commit()) {
        engine::Debug::LogError("The level cannot start: its counters could not be stored; returning to the menu");
        result_ = kNotStarted;
        SenceManager::Instance->ReturnToMenu();
        return;
    }
    engine::Debug::Log("GamePlayLoaded = 1 =>" + std::to_string(LocalDB::GamePlayLoaded()));

    std::string counts;
    for (const BirdKind& bird : kBirdTable) {
        const int count = ParseOrZero(bird.Target(), bird.targetLabel);
        targetCounts[RowOf(bird)] = count;
        counts += std::string(counts.empty() ? "" : "\n") + bird.targetLabel + ": " + std::to_string(count);
    }
    engine::Debug::Log(counts);

    StartCoroutine(CountDown());
}

engine::Routine GameState::CountDown() {
    // The stored time is the clock (time boxes add to it) while the store keeps it; once a write
    // fails the countdown goes on from its own copy, so that every level ends.
    const std::string stored = LocalDB::CurrentTime();
    const std::optional<std::int32_t> current = engine::ParseInt(stored);
    if (clockStored_ && !current) {
        // A level that cannot count down would never end: it ends now, with nothing written.
        engine::Debug::LogError("Countdown: CurrentTime is not a whole number: \"" + stored + "\"");
        FinishGame();
        co_return;
    }
    const std::int32_t left = (clockStored_ ? *current : secondsLeft_) - 1;
    secondsLeft_ = left;
    engine::StoreGroup tick;
    LocalDB::CurrentTime(std::to_string(left));
    clockStored_ = tick.Commit();
    if (left < 0) {
        FinishGame();
        co_return;
    }
    if (left == 11 && AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(9);
    co_await engine::WaitForSeconds(1.0);
    StartCoroutine(CountDown());
}

void GameState::Update() {
    if (reachTargetTme) return;
    bool done = true;
    for (const BirdKind& bird : kBirdTable) {
        const auto kills = engine::ParseInt(bird.Killed());
        if (!kills) return;
        done = done && *kills >= TargetCount(bird);
    }
    if (done) {
        engine::Debug::Log("Targets Done!");
        reachTargetTme = true;
    }
}

void GameState::EntityKilled(EntityType type) {
    const BirdKind* bird = BirdOf(type);
    // Both values are read before either is written, so a bad one leaves both as they were.
    const std::string scoreText = LocalDB::CurrentLevelScore();
    const std::optional<std::int32_t> score = engine::ParseInt(scoreText);
    std::optional<std::int32_t> kills = 0;
    if (bird) kills = engine::ParseInt(bird->Killed());
    if (!score || !kills) {
        engine::Debug::LogError("EntityKilled: the level's counters are not numbers");
        return;
    }
    // The count and the score move together or not at all.
    engine::StoreGroup kill;
    if (bird) bird->SetKilled(std::to_string(*kills + 1));
    LocalDB::CurrentLevelScore(std::to_string(*score + PointsFor(type)));
    if (!kill.Commit()) engine::Debug::LogError("EntityKilled: the kill could not be stored");
}

void GameState::FinishGame() {
    // Won when every counter reads and every kind's kills reach its stored target.
    bool readable = true;
    bool reached = true;
    for (const BirdKind& bird : kBirdTable) {
        const auto kills = engine::ParseInt(bird.Killed());
        const auto target = engine::ParseInt(bird.Target());
        readable = readable && kills && target;
        reached = reached && kills && target && *kills >= *target;
    }
    bool won = readable && reached;

    if (won) {
        const std::string groupText = LocalDB::GroupNo();
        const std::string levelText = LocalDB::LevelNo();
        const std::string levelScore = LocalDB::CurrentLevelScore();
        const auto group = engine::ParseInt(groupText);
        const auto level = engine::ParseInt(levelText);
        const auto score = engine::ParseInt(levelScore);
        const auto total = engine::ParseInt(LocalDB::PlayerScore());
        if (group && level && score && total) {
            // The level's score, the next level opened and the total are kept as one.
            if (LocalDB::RecordWin(*group, *level, levelScore)) {
                engine::Debug::Log("Finish Panel Script: GroupNo : " + groupText + "Level No: " + levelText +
                                   "CurrentLevelScore" + "\n" + LocalDB::GroupsLevelInfo());
            } else {
                // A win the store did not keep is not shown as one.
                engine::Debug::LogError("Level result: the win could not be stored; nothing recorded");
                won = false;
            }
        } else {
            // A win that cannot be recorded is not shown as one: nothing is stored.
            engine::Debug::LogError("Level result: the stored selection or scores are not numbers; nothing recorded");
            won = false;
        }
    } else if (!readable) {
        engine::Debug::LogError("Level result: the level's counters are not numbers");
    }

    result_ = won ? 1 : 0;
    LocalDB::KeepLastGoodCopy();
    OnLevelFinished.Raise(won);
    if (won && LevelScores::Instance) LevelScores::Instance->CallSetScore(false);
    engine::Time::SetTimeScale(0.0f);
}
