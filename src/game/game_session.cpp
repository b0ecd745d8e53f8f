// Starting and ending a run of the game.
#include "game/game_session.h"

#include <chrono>

#include "level/application_methods.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/system_info.h"
#include "platform/net/http_client.h"
#include "server/server_communications.h"
#include "platform/store/data_folder.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "scenes/scene_parts.h"
#include "state/local_db.h"

// Goes from folder to store, content, engine and first scene; the first step that fails returns
// nullptr with its reason in *error, which must not be null. The half-built session is then
// destroyed, so Close also runs with members that were never set.
std::unique_ptr<GameSession> GameSession::Start(const SessionSettings& settings, std::string* error) {
    std::unique_ptr<GameSession> session(new GameSession());

    const auto folder = engine::ResolveDataFolder(settings.dataDir);
    if (!folder) {
        *error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
        return nullptr;
    }
    session->dataFolder_ = *folder;
    std::string reason;
    if (!engine::PrepareDataFolder(*folder, &reason)) {
        *error = "cannot use the data folder " + folder->string() + ": " + reason;
        return nullptr;
    }
    engine::StoreOpening opening = engine::KeyValueStore::Open(*folder, settings.store);
    if (!opening.store) {
        *error = "cannot open the store in " + folder->string() + ": " + opening.error;
        return nullptr;
    }
    session->store_ = std::move(opening.store);

    ContentLoad content = LoadGameContent(settings.contentDir);
    if (!content.content) {
        *error = "the game's content is damaged: " + content.error;
        return nullptr;
    }
    session->content_ = std::make_unique<GameContent>(std::move(*content.content));
    // Replaced before RegisterGameScenes receives the content, so the scenes are registered with
    // the chosen address.
    if (!settings.serverUrl.empty()) UseServerAddress(*session->content_, settings.serverUrl);
    engine::SystemInfo::Attach(*folder);

    // PlayerPrefs gets a bare pointer while the session keeps the store, so Close detaches it
    // before the store is released.
    engine::PlayerPrefs::Attach(session->store_.get());
    session->engine_ = std::make_unique<engine::Engine>();
    // Seeded before the first scene loads, so that its random draws follow the seed too.
    if (settings.seed) engine::Random::InitState(*settings.seed);
    RegisterGameScenes(*session->content_);
    session->engine_->LoadScene("Menu new");
    return session;
}

GameSession::~GameSession() { Close(); }

bool GameSession::FirstOpenLevel(LevelChoice* choice) {
    for (int group = 0; group < 4; ++group) {
        for (int level = 0; level < 15; ++level) {
            // A state of 0 is open, below 0 locked and above 0 the winning score, as in
            // EnterLevel. With group 0 and the first three levels of group 1 won, the choice is
            // {1, 3}. If none is open, *choice is left alone.
            if (LocalDB::ReturnLevelState(group, level) == 0) {
                *choice = LevelChoice{group, level};
                return true;
            }
        }
    }
    return false;
}

std::vector<std::shared_ptr<const engine::AudioClip>> GameSession::SoundClips() const {
    const SoundCatalog& sounds = content_->sounds;
    // The music comes first. The shared pointers keep the clips alive even after the session has
    // gone.
    std::vector<std::shared_ptr<const engine::AudioClip>> clips{sounds.music};
    clips.insert(clips.end(), sounds.clips.begin(), sounds.clips.end());
    return clips;
}

bool GameSession::EnterLevel(const LevelChoice& choice, std::string* error) {
    // The locked, won and menu checks come before the first write, so a choice they refuse leaves
    // the stored selection as it was.
    const int state = LocalDB::ReturnLevelState(choice.group, choice.level);
    const std::string name = std::to_string(choice.group) + ":" + std::to_string(choice.level);
    if (state < 0) {
        *error = "level " + name + " is locked";
        return false;
    }
    if (state > 0) {
        *error = "level " + name + " has been won already (score " + std::to_string(state) + ")";
        return false;
    }
    if (!ApplicationMethods::Instance) {
        *error = "the menu did not start";
        return false;
    }
    // As the level selection does: the choice is stored, then the level scene is loaded.
    engine::StoreGroup selection;
    LocalDB::GroupNo(std::to_string(choice.group));
    LocalDB::LevelNo(std::to_string(choice.level));
    LocalDB::GamePlayLoaded(1);
    if (!selection.Commit()) {
        *error = "the choice of level " + name + " could not be stored";
        return false;
    }
    ApplicationMethods::Instance->LoadThisLevel("Main");
    return true;
}

// The limit is real time, while frameSeconds is what each step advances the game. With nothing in
// flight it returns true even for a limit of 0; otherwise that limit gives false before any step.
// The frames counter may be null and is added to, not reset. It uses the engine, so it has to run
// before Close.
bool GameSession::FinishExchanges(double frameSeconds, double limitSeconds, unsigned long long* frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (ServerCommunications::ExchangesInFlight() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        engine_->System<engine::HttpClient>().WaitForActivity(5);
        engine_->Step(frameSeconds);
        if (frames) ++*frames;
    }
    return true;
}

void GameSession::Close() {
    if (engine_) {
        // The quit message and the engine's destruction come first, while PlayerPrefs and the
        // store are still there for what runs during them; the store goes last. The test for
        // engine_ keeps the message to one, though the destructor calls Close again.
        engine_->SendApplicationQuit();
        engine_.reset();
    }
    engine::PlayerPrefs::Detach();
    engine::SystemInfo::Detach();
    store_.reset();
}
