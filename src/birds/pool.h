// Object pools: the ordered direct children of a parent object, placed in advance. A member is
// free while its own active flag is off (its parents' flags do not count); searches go from the
// first child to the last.
#pragma once

namespace engine {
class GameObject;
}

namespace pool {

// The first member whose own active flag is off, or nullptr.
engine::GameObject* FirstFree(const engine::GameObject* parent);
// How many members have their own active flag on.
int CountBusy(const engine::GameObject* parent);

}  // namespace pool
