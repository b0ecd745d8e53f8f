// One run of the game: the data folder and its store, the authored content, the engine with
// both scenes registered and the start scene loaded. Shared by the headless and desktop games.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/store/key_value_store.h"
#include "scenes/game_content.h"

struct LevelChoice {
    int group = 0;
    int level = 0;
};

struct SessionSettings {
    std::string dataDir;  // empty: the user's data folder
    std::optional<unsigned long long> seed;
    std::filesystem::path contentDir = FF_CONTENT_DIR;
    std::string serverUrl;  // empty: the game server the content names
    // How the store is opened (the crash and full-disk tests use its VFS and write hook).
    engine::StoreOptions store;
};

class GameSession {
public:
    // Exit codes of a run that could not start.
    static constexpr int kExitBadArguments = 2;
    static constexpr int kExitCannotStart = 1;

    // Opens the store, loads the content, starts the engine in "Menu new". On failure returns
    // null with the reason in *error.
    static std::unique_ptr<GameSession> Start(const SessionSettings& settings, std::string* error);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return *engine_; }
    const GameContent& content() const { return *content_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Every sound the game plays, the music first (the menu and every level start it), for a
    // front end to make ahead of play.
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundClips() const;

    // Leaves the menu for the chosen level, as level selection does. False with the reason when
    // that level is not open for play.
    bool EnterLevel(const LevelChoice& choice, std::string* error);
    // The first level of the progress that is open and not yet won.
    static bool FirstOpenLevel(LevelChoice* choice);

    // Steps frames while exchanges with the game server are in flight, for at most `limitSeconds`
    // of wall-clock time, sleeping between frames until the network has something. True when
    // none is left.
    bool FinishExchanges(double frameSeconds, double limitSeconds, unsigned long long* frames = nullptr);

    // Ends the run: components hear of the quit, scenes are destroyed, the store is closed.
    void Close();

private:
    GameSession() = default;

    std::filesystem::path dataFolder_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<engine::Engine> engine_;
};
