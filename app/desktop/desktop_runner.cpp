// Starting the desktop game: the session, then the window.
#include "desktop/desktop_runner.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "desktop/desktop_game.h"
#include "game/game_session.h"

namespace {

// A fresh folder for a benchmark's store, so measuring never touches the player's progress.
std::filesystem::path MakeBenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "featherfall-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int RunDesktop(const GameOptions& options) {
    GameOptions chosen = options;
    std::filesystem::path benchFolder;
    if (chosen.benchFrames && chosen.dataDir.empty()) {
        benchFolder = MakeBenchFolder();
        if (benchFolder.empty()) {
            std::fprintf(stderr, "featherfall: cannot make a folder for the benchmark's store\n");
            return GameSession::kExitCannotStart;
        }
        chosen.dataDir = benchFolder.string();
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "featherfall: cannot start SDL: %s\n", SDL_GetError());
        return GameSession::kExitCannotStart;
    }
    // How long a quit waits, after the window closed, for exchanges with the game server.
    constexpr double kQuitExchangeSeconds = 3.0;
    int code = 0;
    {
        std::string error;
        std::unique_ptr<GameSession> session = GameSession::Start(SessionSettings{chosen.dataDir, chosen.seed, FF_CONTENT_DIR, chosen.server}, &error);
        if (!session) {
            std::fprintf(stderr, "featherfall: %s\n", error.c_str());
            code = GameSession::kExitCannotStart;
        } else {
            {
                desktop::DesktopGame game(*session, chosen);
                if (!game.Open(&error)) {
                    std::fprintf(stderr, "featherfall: %s\n", error.c_str());
                    code = GameSession::kExitCannotStart;
                } else {
                    code = game.Run();
                }
            }
            // The window is gone; the upload that quitting started gets a few seconds to be
            // confirmed (if it is not, the next start sends the progress again).
            session->FinishExchanges(1.0 / 60.0, kQuitExchangeSeconds);
            session->Close();
        }
    }
    SDL_Quit();
    if (!benchFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(benchFolder, ec);
    }
    return code;
}
