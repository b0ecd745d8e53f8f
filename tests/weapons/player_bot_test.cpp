// The player bot playing the real level scene from a fresh data folder, only through the
// player's inputs: it wins the first level with the slingshot, repeats a seeded run exactly,
// and with a firearm bought it takes it up and buys ammunition as it runs low.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_session.h"
#include "game/player_bot.h"
#include "level/game_state.h"
#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "state/local_db.h"
#include "support/offline_server.h"
#include "support/temp_store.h"
#include "weapons/gun_manager.h"

namespace {

struct BotRun {
    int result = -1;
    int levelState = -2;
    std::string killedPigeons;
    std::string coins;
    std::vector<int> shots;
    unsigned long long frames = 0;
};

// Runs level 0 of group 0 with the bot; `prepare` changes the store before the level starts.
BotRun PlayFirstLevel(unsigned long long seed, void (*prepare)() = nullptr) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const engine::LogCapture quiet;
    BotRun run;
    {
        std::string error;
        std::unique_ptr<GameSession> session = GameSession::Start(
            SessionSettings{folder.string(), seed, FF_CONTENT_DIR, testing_support::OfflineServerUrl()}, &error);
        EXPECT_NE(session, nullptr) << error;
        if (!session) return run;
        PlayerBot::Attach(session->engine());
        session->engine().Step(1.0 / 60.0);
        if (prepare) prepare();
        EXPECT_TRUE(session->EnterLevel(LevelChoice{0, 0}, &error)) << error;
        while (run.frames < 60ull * 300ull) {
            session->engine().Step(1.0 / 60.0);
            ++run.frames;
            if (GameState::Instance && GameState::Instance->result() >= 0) {
                run.result = GameState::Instance->result();
                break;
            }
        }
        run.levelState = LocalDB::ReturnLevelState(0, 0);
        run.killedPigeons = LocalDB::KilledPigeon();
        run.coins = LocalDB::PlayerCoin();
        if (GunManager::Instanse) run.shots = GunManager::Instanse->ShotsPerWeapon();
        session->Close();
    }
    std::filesystem::remove_all(folder);
    return run;
}

}  // namespace

TEST(PlayerBot, WinsTheFirstLevelWithTheSlingshotAndTheScoreIsStored) {
    const BotRun run = PlayFirstLevel(1);
    EXPECT_EQ(run.result, 1);
    EXPECT_GT(run.levelState, 0);  // the level's score, kept in the progress
    EXPECT_GE(engine::ParseInt(run.killedPigeons).value_or(0), 3);
    ASSERT_EQ(run.shots.size(), 5u);
    EXPECT_GT(run.shots[0], 0);
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(run.shots[i], 0);
}

TEST(PlayerBot, ASeededRunRepeatsExactly) {
    const BotRun first = PlayFirstLevel(42);
    const BotRun second = PlayFirstLevel(42);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.killedPigeons, second.killedPigeons);
    EXPECT_EQ(first.shots, second.shots);
}

TEST(PlayerBot, TakesUpAnOwnedFirearmAndBuysAmmunitionWhenLow) {
    const BotRun run = PlayFirstLevel(7, [] {
        LocalDB::ChangeGunState(gunType::colt, gunState::open);
        LocalDB::PlayerCoin("100");
    });
    EXPECT_EQ(run.result, 1);
    ASSERT_EQ(run.shots.size(), 5u);
    EXPECT_EQ(run.shots[0], 0);
    // More shots than the level's 30 cartridges: it bought more, 10 coins a time.
    EXPECT_GT(run.shots[1], 30);
    const int coins = engine::ParseInt(run.coins).value_or(-1);
    EXPECT_LT(coins, 100);
    EXPECT_EQ((100 - coins) % 10, 0);
}
