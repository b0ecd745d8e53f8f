// Components: the behaviours attached to scene objects, with the lifecycle the engine drives:
// Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, and trigger,
// animation-event and application callbacks.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class CloneMap;

class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Whether this is a UI graphic, or a canvas: the pointer's hit tests ask it of every
    // component they pass, which a cast would make dear.
    bool isGraphic() const { return graphic_; }
    bool isCanvas() const { return canvas_; }

    // Runs the routine at once to its first wait; it then belongs to this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The plain versions mark the component as having none of its own, so that the frame walk
    // leaves it out from then on.
    virtual void FixedUpdate() { hollow_ |= kNoFixedUpdate; }
    virtual void Update() { hollow_ |= kNoUpdate; }
    virtual void LateUpdate() { hollow_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Another collider started overlapping one of this object's trigger volumes (or this
    // object's collider entered another's trigger volume).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // A named event of this object's animation controller.
    virtual void OnAnimationEvent(std::string_view /*name*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // The passes a component of type T keeps the plain versions of, known from its type as it
    // is attached, so that the frame walk never meets one on an object that is switched off
    // (a hidden panel's elements, a pool's waiting members) pass after pass; with Start as
    // well, such a component has nothing for the Start pass to do. A pass whose name T cannot
    // be asked for from here (declared private or overloaded below) counts as its own.
    template <class T>
    static constexpr unsigned char HollowPassesOf() {
        using Plain = void (Component::*)();
        unsigned char hollow = 0;
        if constexpr (requires { requires std::is_same_v<decltype(&T::Start), Plain>; }) hollow |= kNoStart;
        if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; }) hollow |= kNoFixedUpdate;
        if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) hollow |= kNoUpdate;
        if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; }) hollow |= kNoLateUpdate;
        return hollow;
    }

    // A copy for a copied object; nullptr when this kind of component cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a copy: point references into the copied tree at the copies.
    virtual void OnCloned(const CloneMap& /*map*/) {}

protected:
    Component() = default;
    // A copy keeps the authored fields and the enabled flag, and starts life afresh.
    // It lacks the passes the original lacks: a copy is of the original's type, or of a base
    // of it, which has no pass of its own that the original does not have.
    Component(const Component& other)
        : enabled_(other.enabled_), hollow_(other.hollow_), graphic_(other.graphic_), canvas_(other.canvas_) {}
    // Only a graphic's, or a canvas's, constructor calls these.
    void MarkAsGraphic() { graphic_ = true; }
    void MarkAsCanvas() { canvas_ = true; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Scene;
    friend class Engine;

    static constexpr unsigned char kNoFixedUpdate = 1;
    static constexpr unsigned char kNoUpdate = 2;
    static constexpr unsigned char kNoLateUpdate = 4;
    static constexpr unsigned char kNoStart = 8;
    // Nothing of its own in any pass of the frame, Start included.
    static constexpr unsigned char kNothingToRun = kNoStart | kNoFixedUpdate | kNoUpdate | kNoLateUpdate;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    unsigned char hollow_ = 0;
    bool graphic_ = false;
    bool canvas_ = false;
};

// Base for components that can be copied with their object: copies every field.
template <class Self>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace engine
