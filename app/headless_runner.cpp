// The headless game loop: the menu's first frame, then the chosen level from its start to its
// result, or the menu for the asked time.
#include "headless_runner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "game/game_session.h"
#include "game/guest_sign_in.h"
#include "game/level_outcome.h"
#include "game/mission_start.h"
#include "game/player_bot.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "game/run_summary.h"

namespace {

// Longest a level may take in game time before the run gives up on a result (the longest
// level with every time award is far shorter).
constexpr double kLevelTimeLimit = 3600.0;
// Frames a level may stand frozen (nobody pressing start) before the run gives up.
constexpr unsigned long long kFrozenFrameLimit = 36000;
// Longest the run waits, on the clock, for exchanges with the game server after its end: one
// exchange's limit and a little more.
constexpr double kExchangeWaitLimit = 32.0;

bool LimitReached(const GameOptions& options, const engine::Engine& engine, unsigned long long frames,
                  double startTime) {
    if (options.frames && frames >= *options.frames) return true;
    if (options.seconds && engine.time() - startTime >= *options.seconds - 1e-9) return true;
    return engine.QuitRequested();
}

}  // namespace

int RunHeadless(const GameOptions& options) {
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Start(SessionSettings{options.dataDir, options.seed, FF_CONTENT_DIR, options.server}, &error);
    if (!session) {
        std::fprintf(stderr, "featherfall: %s\n", error.c_str());
        return GameSession::kExitCannotStart;
    }
    engine::Engine& engine = session->engine();
    if (options.autoplay) PlayerBot::Attach(engine, options.skill);
    const double frame = 1.0 / options.fps;
    const double startTime = engine.time();
    unsigned long long frames = 0;
    auto step = [&] {
        engine.Step(frame);
        ++frames;
    };

    // The menu's first frame: the run is counted and the frame rate set.
    step();
    // A failed sign-in leaves the progress on this device, where the run plays it.
    if (options.guest && !SignInAsGuest(step)) {
        std::fprintf(stderr, "featherfall: the guest sign-in failed; playing without an account\n");
    }

    std::optional<LevelChoice> choice = options.level;
    const bool limited = options.frames || options.seconds;
    if (!choice && !limited) {
        LevelChoice first;
        if (GameSession::FirstOpenLevel(&first)) choice = first;
    }

    std::string result = "none";
    if (choice) {
        if (!session->EnterLevel(*choice, &error)) {
            std::fprintf(stderr, "featherfall: %s\n", error.c_str());
            session->Close();
            return GameSession::kExitBadArguments;
        }
        const double levelStart = engine.time();
        unsigned long long frozenFrames = 0;
        while (!LimitReached(options, engine, frames, startTime)) {
            const double before = engine.time();
            // The player reads the mission and presses start.
            PressMissionStartIfShown();
            step();
            frozenFrames = engine.time() > before ? 0 : frozenFrames + 1;
            if (frozenFrames > kFrozenFrameLimit) {
                engine::Debug::LogError("The level stood still too long; ending the run without a result");
                break;
            }
            if (const int outcome = LevelOutcome(); outcome >= 0) {
                result = outcome == 1 ? "won" : "lost";
                break;
            } else if (outcome == kLevelNotStarted) {
                // Its counters could not be stored: the game went back to the menu.
                result = "not started";
                break;
            }
            if (engine.time() - levelStart > kLevelTimeLimit) break;
        }
    } else {
        while (!LimitReached(options, engine, frames, startTime)) step();
    }

    // The summary says whether the run's upload was confirmed, so the exchanges in flight finish
    // first (each within its own time limit). Their frames are not the level's.
    session->FinishExchanges(frame, kExchangeWaitLimit);
    const std::string summary = RunSummary(result, frames);
    session->Close();
    std::printf("%s\n", summary.c_str());
    return 0;
}
