// ApplicationMethods: scene changes, the next level, quitting and opening links; one instance
// for the whole run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene.h"

class ApplicationMethods : public engine::Component {
public:
    static ApplicationMethods* Instance;

    // The scene load in progress, kept while it runs.
    std::shared_ptr<engine::AsyncOperation> Async;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Switches to the named scene ("Main" or "Menu new").
    void LoadThisLevel(std::string_view levelName);
    // Moves the selection to the next level and loads it when it is open.
    void LoadNextLevel();
    void Quit();
    void OpenThisUrl(std::string_view url);

private:
    engine::Routine LoadScene(std::string levelName);
};
