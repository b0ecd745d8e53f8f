// A scene: the objects it owns, in creation order, built by a registered builder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    // True once the scene has been started: from then on activation runs lifecycle callbacks.
    bool live() const { return live_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateObject(std::string name, GameObject& parent) {
        return CreateObject(std::move(name), &parent.transform());
    }

    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The first active object with this tag or name, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;

    // Copies an object's tree into this scene without starting it (Instantiate starts it).
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map);

private:
    friend class Engine;
    friend class GameObject;
    friend void DontDestroyOnLoad(GameObject*);
    // Moves an object's whole tree into another scene (objects that survive scene loads).
    void MoveTreeTo(GameObject& root, Scene& target);
    void DestroyNow(GameObject& object);
    void DestroyAll();

    Engine* engine_ = nullptr;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;

// A scene load in progress; done once the new scene has replaced the old one.
struct AsyncOperation {
    std::string sceneName;
    bool isDone = false;
    float progress() const { return isDone ? 1.0f : 0.0f; }
};

class SceneManager {
public:
    static void RegisterScene(std::string name, SceneBuilder builder);
    // Starts replacing the active scene; the swap happens at the end of the frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();
    static std::string ActiveSceneName();
};

}  // namespace engine
