// Pool searches over a parent's direct children.
#include "birds/pool.h"

#include "platform/core/game_object.h"

namespace pool {

// Nothing is reserved here: the same member is found again until the caller switches it on. A null
// or childless parent gives nullptr.
engine::GameObject* FirstFree(const engine::GameObject* parent) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform().children()) {
        if (!child->gameObject().activeSelf()) return &child->gameObject();
    }
    return nullptr;
}

// With three children on, off, on it returns 2, and FirstFree would give the second.
int CountBusy(const engine::GameObject* parent) {
    if (!parent) return 0;
    int busy = 0;
    for (const engine::Transform* child : parent->transform().children()) {
        if (child->gameObject().activeSelf()) ++busy;
    }
    return busy;
}

}  // namespace pool
