// The engine: scenes, the frame loop, time, routines and the systems plugged into it.
// One engine runs at a time; the static facades (Time, SceneManager, Random, ...) reach it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/random_source.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; only valid while one exists.
    static Engine& Current();
    static Engine* TryCurrent();

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Builds and starts a scene at once in place of the active one (the first scene of a run).
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }

    // One frame of realDeltaSeconds of real time (tests step 1/60 s).
    void Step(double realDeltaSeconds);
    // Steps whole frames at 1/fps until game time has advanced by the given seconds; when the
    // game stands still, until as much real time has passed.
    void RunFor(double gameSeconds, double fps = 60.0);
    void RunFrames(unsigned long long frames, double fps = 60.0);

    // Time.
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    unsigned long long frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Application state.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void SetScreenNeverSleeps(bool never) { screenNeverSleeps_ = never; }
    bool ScreenNeverSleeps() const { return screenNeverSleeps_; }
    // Tells every component that the application was paused or resumed, or is quitting.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    RandomSource& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    // A system of this type, created and plugged in on first use.
    template <class T>
    T& System() {
        const size_t slot = SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return *static_cast<T*>(systemSlots_[slot]);
        // Its constructor may plug in other systems first.
        auto system = std::make_unique<T>();
        T& ref = *system;
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = &ref;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        const size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    // A system owned elsewhere (the front end's renderer) plugged in until removed.
    void AddExternalSystem(EngineSystem& system) { externalSystems_.push_back(&system); }
    void RemoveExternalSystem(EngineSystem& system);

    // Bookkeeping the objects report to.
    void MarkStructureChanged() {
        ++structureVersion_;
        ++rosterVersion_;
    }
    // An object moved to another parent: the tree's shape changed, its lists did not.
    void MarkParentChanged() { ++structureVersion_; }
    // Changes whenever objects or components are added or removed, move between scenes, change
    // parents or tags: what is derived from the objects' tree alone holds while it stays the same.
    unsigned long long structureVersion() const { return structureVersion_; }
    // The same without the changes of parent: what is derived from the scenes' lists of objects,
    // their components and their tags, and not from the tree's shape, holds while it stays the
    // same. In play most changes of the tree are birds and stones changing parents.
    unsigned long long rosterVersion() const { return rosterVersion_; }
    // An object's active flag or a component's enabled flag changed.
    void MarkActivityChanged() { ++activityVersion_; }
    // The first object of the running scenes (the surviving one first) that is active and
    // matches the key.
    GameObject* FindRunning(bool (*match)(const GameObject&, std::string_view), std::string_view key) const;
    // FindRunning by tag. What it finds is kept for each tag asked for until objects, tags,
    // parents or active flags change: the main camera is asked for several times a frame.
    GameObject* FindWithTag(std::string_view tag);
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void NotifyObjectDestroyed(GameObject& object);
    void TrackObject(GameObject* object, bool alive);
    bool IsAlive(const GameObject* object) const { return liveObjects_.count(object) > 0; }
    template <class F>
    void ForEachSystem(F&& f) {
        // By index over the systems present when the pass began: a hook may plug in a new
        // system (first use), which moves the list; the new one joins from the next pass.
        for (size_t i = 0, n = systems_.size(); i < n; ++i) f(*systems_[i]);
        for (size_t i = 0, n = externalSystems_.size(); i < n && i < externalSystems_.size(); ++i) f(*externalSystems_[i]);
    }

private:
    // Each system type's place in systemSlots_, handed out on its first use in the program:
    // systems are looked up many times a frame, and a map of type names is slow to search.
    static size_t NewSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }

    void RebuildFrameList();
    void DropHollow();
    void StartPass();
    bool Runs(const Component& c);
    void EndOfFrame();
    void ProcessDestroys();
    void SwapScene(const std::string& name);

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemSlots_;  // by SystemSlot<T>(); null where none was made
    std::vector<EngineSystem*> externalSystems_;

    RoutineScheduler routines_;
    RandomSource random_;

    std::unordered_set<const GameObject*> liveObjects_;
    std::vector<GameObject*> pendingObjectDestroys_;
    std::vector<std::pair<GameObject*, Component*>> pendingComponentDestroys_;
    // Every component in frame order, and the parts of it each pass walks: the ones not yet
    // started, and the ones with their own FixedUpdate, Update and LateUpdate.
    std::vector<Component*> frameList_;
    std::vector<Component*> startList_;
    std::vector<Component*> fixedList_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;
    unsigned long long structureVersion_ = 1;
    unsigned long long rosterVersion_ = 1;
    unsigned long long frameListVersion_ = 0;
    unsigned long long activityVersion_ = 0;
    // The activity and tree seen by the last Start pass; unchanged activity and structure leave nothing to start.
    unsigned long long startPassActivity_ = 0;
    unsigned long long startPassStructure_ = 0;
    bool startPassDue_ = true;
    // The active state last looked up for the frame walk, and the bookkeeping it was found under.
    struct ActiveMemo {
        const GameObject* object = nullptr;
        unsigned long long activity = 0;
        unsigned long long structure = 0;
        bool active = false;
    } activeMemo_;
    bool hollowFound_ = false;
    struct TagLookup {
        std::string tag;
        unsigned long long structure = 0;
        unsigned long long activity = 0;
        GameObject* found = nullptr;
    };
    std::vector<TagLookup> tagLookups_;

    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double realtime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    unsigned long long frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool screenNeverSleeps_ = false;
};

}  // namespace engine
