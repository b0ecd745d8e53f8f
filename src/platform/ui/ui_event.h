// UIEvent: the listeners of a UI element's event (a button's click, a field's end of edit).
//
// Listeners bound to a component's member function are what a scene binds: they are called only
// while their component still exists, and when the element's tree is copied they are pointed
// at the copies of their components (and of a bound object argument). Free callables are for
// code that owns its own lifetime.
//
// Invoke calls the listeners present when it began, in the order they were added; listeners
// may add or remove listeners meanwhile.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    UIEvent() = default;

    // A member function of a component with the event's own arguments.
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Component, T>, "listeners belong to components");
        Listener listener;
        listener.target = target;
        listener.targetObject = target ? &target->gameObject() : nullptr;
        listener.call = [method](Component* c, GameObject*, Args... args) {
            (static_cast<T*>(c)->*method)(args...);
        };
        listeners_.push_back(std::move(listener));
    }

    // A member function of a component with one argument fixed in the scene, for events
    // without arguments of their own (a click that opens a named link or a given panel).
    template <class T, class Param, class Value>
        requires(sizeof...(Args) == 0 && std::is_convertible_v<Value, std::decay_t<Param>>)
    void AddListener(T* target, void (T::*method)(Param), Value bound) {
        static_assert(std::is_base_of_v<Component, T>, "listeners belong to components");
        Listener listener;
        listener.target = target;
        listener.targetObject = target ? &target->gameObject() : nullptr;
        if constexpr (std::is_same_v<std::decay_t<Param>, GameObject*>) {
            // An object argument is remapped with the tree, like the target.
            listener.boundObject = bound;
            listener.call = [method](Component* c, GameObject* object) {
                (static_cast<T*>(c)->*method)(object);
            };
        } else {
            std::decay_t<Param> value = bound;
            listener.call = [method, value](Component* c, GameObject*) {
                (static_cast<T*>(c)->*method)(value);
            };
        }
        listeners_.push_back(std::move(listener));
    }

    void AddListener(std::function<void(Args...)> callback) {
        Listener listener;
        listener.call = [callback = std::move(callback)](Component*, GameObject*, Args... args) {
            callback(args...);
        };
        listeners_.push_back(std::move(listener));
    }

    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) {
            if (listener.targetObject && !TargetAlive(listener)) continue;
            listener.call(listener.target, listener.boundObject, args...);
        }
    }

    // After the owning element was copied: components and objects of the copied tree are
    // replaced by their copies; everything outside it stays.
    void Remap(const CloneMap& map) {
        for (Listener& listener : listeners_) {
            if (listener.target) {
                listener.target = map.Map(listener.target);
                listener.targetObject = &listener.target->gameObject();
            }
            if (listener.boundObject) listener.boundObject = map.Map(listener.boundObject);
        }
    }

private:
    struct Listener {
        Component* target = nullptr;
        GameObject* targetObject = nullptr;
        GameObject* boundObject = nullptr;
        std::function<void(Component*, GameObject*, Args...)> call;
    };

    // The component may have been removed, or its object destroyed, since it was bound.
    static bool TargetAlive(const Listener& listener) {
        Engine* engine = Engine::TryCurrent();
        if (!engine || !engine->IsAlive(listener.targetObject)) return false;
        const auto& components = listener.targetObject->components();
        return std::any_of(components.begin(), components.end(), [&](const auto& c) {
            return c.get() == listener.target;
        });
    }

    std::vector<Listener> listeners_;
};

}  // namespace engine
