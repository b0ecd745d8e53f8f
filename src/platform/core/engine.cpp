// The frame loop: input, fixed steps, Start and Update, routines, LateUpdate, drawing, and the
// end of frame where removals and scene swaps happen.
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"

namespace engine {
namespace {

Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

}  // namespace

Engine::Engine() {
    if (CurrentEngine()) throw std::logic_error("only one engine may run at a time");
    CurrentEngine() = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    persistent_->live_ = true;
}

Engine::~Engine() {
    if (active_) active_->DestroyAll();
    persistent_->DestroyAll();
    active_.reset();
    persistent_.reset();
    systems_.clear();
    CurrentEngine() = nullptr;
}

Engine& Engine::Current() {
    if (!CurrentEngine()) throw std::logic_error("no engine is running");
    return *CurrentEngine();
}

Engine* Engine::TryCurrent() { return CurrentEngine(); }

size_t Engine::NewSystemSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

void Engine::TrackObject(GameObject* object, bool alive) {
    if (alive) {
        liveObjects_.insert(object);
    } else {
        liveObjects_.erase(object);
    }
}

void Engine::LoadScene(const std::string& name) {
    SwapScene(name);
    ProcessDestroys();
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName = name;
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return operation;
    }
    pendingLoads_.push_back(operation);
    return operation;
}

void Engine::SwapScene(const std::string& name) {
    auto builder = builders_.find(name);
    if (builder == builders_.end()) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return;
    }
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(*this, name);
    builder->second(*active_);
    Scene& scene = *active_;
    scene.live_ = true;
    // A snapshot: objects may move to the surviving scene during their Awake.
    std::vector<GameObject*> built;
    built.reserve(scene.objects_.size());
    for (const auto& object : scene.objects_) built.push_back(object.get());
    for (GameObject* object : built) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            if (!object->activeInHierarchy()) break;
            Component& c = *object->components_[i];
            Lifecycle::Awaken(c);
            if (object->activeInHierarchy()) Lifecycle::Enable(c);
        }
    }
    MarkStructureChanged();
    ForEachSystem([&scene](EngineSystem& s) { s.OnSceneStarted(scene); });
}

void Engine::RemoveExternalSystem(EngineSystem& system) {
    std::erase(externalSystems_, &system);
}

void Engine::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingObjectDestroys_.push_back(&object);
}

void Engine::RequestDestroy(Component& component) {
    pendingComponentDestroys_.emplace_back(&component.gameObject(), &component);
}

void Engine::NotifyObjectDestroyed(GameObject& object) {
    ForEachSystem([&object](EngineSystem& s) { s.OnObjectDestroyed(object); });
}

bool Engine::Runs(const Component& c) {
    if (!c.enabled_ || c.destroyed_) return false;
    // A pass meets an object's components one after the other: its active state is looked up
    // through the parents once for them all, again only if something was switched or moved.
    const GameObject* object = c.gameObject_;
    if (object != activeMemo_.object || activeMemo_.activity != activityVersion_ ||
        activeMemo_.structure != structureVersion_) {
        activeMemo_ = ActiveMemo{object, activityVersion_, structureVersion_, object->activeInHierarchy()};
    }
    return activeMemo_.active;
}

GameObject* Engine::FindWithTag(std::string_view tag) {
    TagLookup* lookup = nullptr;
    for (TagLookup& kept : tagLookups_) {
        if (kept.tag == tag) lookup = &kept;
    }
    if (!lookup) {
        lookup = &tagLookups_.emplace_back();
        lookup->tag = std::string(tag);
        lookup->structure = structureVersion_ - 1;  // not looked up yet
    }
    if (lookup->structure != structureVersion_ || lookup->activity != activityVersion_) {
        lookup->structure = structureVersion_;
        lookup->activity = activityVersion_;
        lookup->found = FindRunning([](const GameObject& o, std::string_view t) { return o.tag() == t; }, tag);
    }
    return lookup->found;
}

GameObject* Engine::FindRunning(bool (*match)(const GameObject&, std::string_view), std::string_view key) const {
    for (const Scene* scene : {persistent_.get(), active_.get()}) {
        if (!scene) continue;
        for (const auto& object : scene->objects_) {
            if (object->activeInHierarchy() && match(*object, key)) return object.get();
        }
    }
    return nullptr;
}

void Engine::RebuildFrameList() {
    // The lists follow the scenes' objects and their components, in order; parents play no part.
    if (frameListVersion_ == rosterVersion_) return;
    frameListVersion_ = rosterVersion_;
    frameList_.clear();
    startList_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        if (!scene) continue;
        for (const auto& object : scene->objects_) {
            for (const auto& owned : object->components_) {
                Component* c = owned.get();
                frameList_.push_back(c);
                // Started stays started: those never need the Start pass again. Nor does one
                // with nothing of its own to run in any pass, which starting would not change.
                if (!c->started_ && (c->hollow_ & Component::kNothingToRun) != Component::kNothingToRun) {
                    startList_.push_back(c);
                }
                if (!(c->hollow_ & Component::kNoFixedUpdate)) fixedList_.push_back(c);
                if (!(c->hollow_ & Component::kNoUpdate)) updateList_.push_back(c);
                if (!(c->hollow_ & Component::kNoLateUpdate)) lateList_.push_back(c);
            }
        }
    }
    startPassDue_ = true;
    hollowFound_ = false;
}

void Engine::DropHollow() {
    // Only between passes, so a pass never walks a list that changes under it.
    if (!hollowFound_) return;
    hollowFound_ = false;
    std::erase_if(fixedList_, [](const Component* c) { return c->hollow_ & Component::kNoFixedUpdate; });
    std::erase_if(updateList_, [](const Component* c) { return c->hollow_ & Component::kNoUpdate; });
    std::erase_if(lateList_, [](const Component* c) { return c->hollow_ & Component::kNoLateUpdate; });
}

void Engine::StartPass() {
    // With the same objects, parents, active flags and enabled flags as the last pass saw, every
    // component is started or not running: the pass would start nothing.
    if (!startPassDue_ && startPassActivity_ == activityVersion_ && startPassStructure_ == structureVersion_) return;
    startPassDue_ = false;
    startPassActivity_ = activityVersion_;
    startPassStructure_ = structureVersion_;
    for (size_t i = 0, n = startList_.size(); i < n; ++i) {
        Component* c = startList_[i];
        if (!c->started_ && Runs(*c)) Lifecycle::Start(*c);
    }
}

void Engine::Step(double realDeltaSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
    deltaTime_ = static_cast<float>(realDeltaSeconds * timeScale_);
    time_ += realDeltaSeconds * timeScale_;
    realtime_ += realDeltaSeconds;

    ForEachSystem([](EngineSystem& s) { s.OnFrameBegin(); });

    // Fixed steps catch up with game time; none run while it stands still.
    while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
        fixedTime_ += fixedDeltaTime_;
        RebuildFrameList();
        DropHollow();
        for (size_t i = 0, n = fixedList_.size(); i < n; ++i) {
            Component* c = fixedList_[i];
            if (c->started_ && Runs(*c)) {
                c->FixedUpdate();
                if (c->hollow_ & Component::kNoFixedUpdate) hollowFound_ = true;
            }
        }
        const float dt = fixedDeltaTime_;
        ForEachSystem([dt](EngineSystem& s) { s.OnFixedStep(dt); });
    }

    RebuildFrameList();
    DropHollow();
    StartPass();
    for (size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Component* c = updateList_[i];
        if (c->started_ && Runs(*c)) {
            c->Update();
            if (c->hollow_ & Component::kNoUpdate) hollowFound_ = true;
        }
    }

    routines_.ResumeReady(time_, frameCount_);

    for (size_t i = 0, n = lateList_.size(); i < n; ++i) {
        Component* c = lateList_[i];
        if (c->started_ && Runs(*c)) {
            c->LateUpdate();
            if (c->hollow_ & Component::kNoLateUpdate) hollowFound_ = true;
        }
    }

    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    EndOfFrame();
}

void Engine::EndOfFrame() {
    ProcessDestroys();
    if (pendingLoads_.empty()) return;
    std::vector<std::shared_ptr<AsyncOperation>> loads;
    loads.swap(pendingLoads_);
    // The latest request wins; every pending load is then done. Loads asked for while the new
    // scene starts wait for the end of the next frame.
    SwapScene(loads.back()->sceneName);
    for (const auto& load : loads) load->isDone = true;
    ProcessDestroys();
}

void Engine::ProcessDestroys() {
    // Removals asked for by destroy callbacks are handled in the same pass.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<std::pair<GameObject*, Component*>> components;
        components.swap(pendingComponentDestroys_);
        for (const auto& entry : components) {
            // Plain names, not a structured binding: lambdas capture them on every compiler.
            GameObject* object = entry.first;
            Component* component = entry.second;
            if (!IsAlive(object)) continue;
            auto& owned = object->components_;
            auto it = std::find_if(owned.begin(), owned.end(),
                                   [component](const auto& c) { return c.get() == component; });
            if (it == owned.end()) continue;
            Lifecycle::Retire(*component);
            Lifecycle::SendDestroy(*component);
            // The callbacks may have attached components; find it again before erasing.
            std::erase_if(owned, [component](const auto& c) { return c.get() == component; });
            MarkStructureChanged();
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingObjectDestroys_);
        for (GameObject* object : objects) {
            if (IsAlive(object)) object->scene().DestroyNow(*object);
        }
    }
}

void Engine::RunFrames(unsigned long long frames, double fps) {
    for (unsigned long long i = 0; i < frames && !quitRequested_; ++i) Step(1.0 / fps);
}

void Engine::RunFor(double gameSeconds, double fps) {
    const double end = time_ + gameSeconds - 1e-9;
    // While the game stands still (time scale 0) as much real time passes instead.
    const double scale = timeScale_ > 0.0f ? timeScale_ : 1.0;
    const auto frames = static_cast<unsigned long long>(std::ceil(gameSeconds * fps / scale)) + 1;
    for (unsigned long long i = 0; i < frames && time_ < end && !quitRequested_; ++i) Step(1.0 / fps);
}

void Engine::SendApplicationPause(bool paused) {
    RebuildFrameList();
    for (size_t i = 0, n = frameList_.size(); i < n; ++i) {
        if (frameList_[i]->isActiveAndEnabled()) frameList_[i]->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationQuit() {
    RebuildFrameList();
    for (size_t i = 0, n = frameList_.size(); i < n; ++i) {
        if (frameList_[i]->isActiveAndEnabled()) frameList_[i]->OnApplicationQuit();
    }
}

}  // namespace engine
