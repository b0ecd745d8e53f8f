// Services below the game (input, physics, UI, audio, drawing) plug into the frame through these
// hooks, so the core knows nothing of them.
#pragma once

namespace engine {

class GameObject;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Step 1 of a frame: input and sensors sampled, pointer events delivered.
    virtual void OnFrameBegin() {}
    // Step 2: one fixed physics step of game time.
    virtual void OnFixedStep(float /*dt*/) {}
    // Step 5, after LateUpdate: the front end draws.
    virtual void OnRender() {}
    // An object is about to be destroyed (end of frame or scene unload).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}
    // A scene has just been built and started.
    virtual void OnSceneStarted(Scene& /*scene*/) {}
};

}  // namespace engine
