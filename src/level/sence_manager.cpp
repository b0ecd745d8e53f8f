// SenceManager: the level chosen from the stored selection, and the result panel's buttons.
#include "level/sence_manager.h"

#include "level/application_methods.h"
#include "level/level_struct.h"
#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "server/level_scores.h"
#include "state/local_db.h"

// Turns the stored group and level numbers into a pointer to one level record when the scene
// wakes, and goes back to the menu if they name none. The group arrays must be filled before Awake
// runs, since it reads them at once. The button handlers pass on to the run-long components and do
// nothing when those are absent.
SenceManager* SenceManager::Instance = nullptr;

void SenceManager::Awake() {
    Instance = this;
    LoadLevelInfo(LocalDB::GroupNo(), LocalDB::LevelNo());
    if (!CurrentLevelStruct) {
        // Nothing to play: back to the menu, with nothing stored changed.
        engine::Debug::LogError("No level for the stored selection: GroupNo \"" + LocalDB::GroupNo() +
                                "\", LevelNo \"" + LocalDB::LevelNo() + "\"; returning to the menu");
        ReturnToMenu();
    }
}

// Loads the menu scene directly when no ApplicationMethods is registered, so leaving works without
// it.
void SenceManager::ReturnToMenu() {
    if (ApplicationMethods::Instance) {
        ApplicationMethods::Instance->LoadThisLevel("Menu new");
    } else {
        engine::SceneManager::LoadSceneAsync("Menu new");
    }
}

void SenceManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a newer manager stays registered.
    if (Instance == this) Instance = nullptr;
}

void SenceManager::LoadLevelInfo(std::string_view /*group*/, std::string_view level) {
    const std::string stored = LocalDB::GroupNo();
    const std::array<LevelStruct*, 15>* chosen = nullptr;
    // The match is on exact text, so "01" or an empty value chooses no group and
    // CurrentLevelStruct stays null.
    if (stored == "0") chosen = &Group_0;
    if (stored == "1") chosen = &Group_1;
    if (stored == "2") chosen = &Group_2;
    if (stored == "3") chosen = &Group_3;
    if (!chosen) return;
    const std::optional<std::int32_t> index = engine::ParseInt(level);
    // A level number outside the group chooses nothing rather than reading past the array.
    if (!index || *index < 0 || *index >= static_cast<int>(chosen->size())) return;
    // A slot that was not filled is null, which Awake treats as no level.
    CurrentLevelStruct = (*chosen)[static_cast<size_t>(*index)];
}

void SenceManager::LoadNextSceneButton() {
    if (ApplicationMethods::Instance) ApplicationMethods::Instance->LoadNextLevel();
}

void SenceManager::PlayAgainButton() {
    if (ApplicationMethods::Instance) ApplicationMethods::Instance->LoadThisLevel("Main");
}

void SenceManager::ReturnToMainMenuButton() {
    if (LevelScores::Instance) LevelScores::Instance->CallSetScore(false);
    if (ApplicationMethods::Instance) ApplicationMethods::Instance->LoadThisLevel("Menu new");
}
