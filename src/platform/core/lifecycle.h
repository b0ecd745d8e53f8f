// The lifecycle callbacks in the order the engine promises them; the only code that flips a
// component's lifecycle flags.
#pragma once

namespace engine {

class Component;
class GameObject;

class Lifecycle {
public:
    static void Awaken(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void Start(Component& c);
    static bool Started(const Component& c);
    static bool Destroyed(const Component& c);
    // Awake and OnEnable for an object's tree that has just become active.
    static void ActivateTree(GameObject& root);
    // OnDisable and routine stops for a tree that has just become inactive.
    static void DeactivateTree(GameObject& root, bool includeRoot);
    // Everything a component gets before it is freed.
    static void Retire(Component& c);
    static void SendDestroy(Component& c);
};

}  // namespace engine
