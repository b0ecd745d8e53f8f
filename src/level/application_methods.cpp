// ApplicationMethods: the run-long scene changer.
#include "level/application_methods.h"

#include "menus/main_loading.h"
#include "platform/device/link_opener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/data/int_parse.h"
#include "server/level_scores.h"
#include "state/local_db.h"

// Keeps a single scene changer alive across scene loads. LoadThisLevel restores the time scale,
// brings up the waiting indicator and starts LoadScene, which holds the load in Async until it is
// done. LoadNextLevel moves the stored level number on before it decides whether to load anything.
ApplicationMethods* ApplicationMethods::Instance = nullptr;

void ApplicationMethods::Awake() {
    if (Instance) {
        // A later copy removes its own object, so the first one stays the Instance.
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void ApplicationMethods::Start() {
    engine::Application::SetTargetFrameRate(60);
    // GameState::InitLevel sets this to 1 when a level starts.
    LocalDB::GamePlayLoaded(0);
    LocalDB::TotalApplicationRun(LocalDB::TotalApplicationRun() + 1);
    engine::Debug::Log("TotalApplicationRun: " + std::to_string(LocalDB::TotalApplicationRun()));
}

void ApplicationMethods::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving instance.
    if (Instance == this) Instance = nullptr;
}

void ApplicationMethods::LoadThisLevel(std::string_view levelName) {
    // A finished level leaves the game frozen; every scene change starts it again.
    engine::Time::SetTimeScale(1.0f);
    if (MainLoading::Instance) MainLoading::Instance->ShowWaiting();
    // The name is copied into a string because the routine can outlive the text behind the
    // caller's view.
    StartCoroutine(LoadScene(std::string(levelName)));
}

engine::Routine ApplicationMethods::LoadScene(std::string levelName) {
    Async = engine::SceneManager::LoadSceneAsync(levelName);
    // A null Async also ends the wait.
    co_await engine::WaitUntil([this] { return !Async || Async->isDone; });
}

void ApplicationMethods::LoadNextLevel() {
    const std::string levelText = LocalDB::LevelNo();
    engine::Debug::Log("LevelNo: " + levelText);
    const std::optional<std::int32_t> level = engine::ParseInt(levelText);
    const std::optional<std::int32_t> group = engine::ParseInt(LocalDB::GroupNo());
    // Both texts must parse before anything is written, so a bad one leaves the stored selection
    // as it was.
    if (!level || !group) {
        engine::Debug::LogError("Next level: the stored selection is not a number (GroupNo \"" +
                                LocalDB::GroupNo() + "\", LevelNo \"" + levelText + "\")");
        return;
    }
    const std::int32_t next = *level + 1;
    LocalDB::LevelNo(std::to_string(next));
    // Only an open level that has not been won is played; the raised number stays stored.
    if (LocalDB::ReturnLevelState(*group, next) != 0) return;
    if (next == 15) {
        LoadThisLevel("Menu new");
        LocalDB::LevelNo("0");
        return;
    }
    LoadThisLevel("Main");
    engine::Debug::Log("LevelNo: " + LocalDB::LevelNo());
}

void ApplicationMethods::Quit() {
    // The progress upload starts before the run ends; the runner closes the store after it.
    if (LevelScores::Instance) LevelScores::Instance->CallSetScore(false);
    engine::Application::Quit();
}

void ApplicationMethods::OpenThisUrl(std::string_view url) { engine::Device::OpenURL(url); }
