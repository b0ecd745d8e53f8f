// Looking rows of the bird table up.
#include "kinds/bird_table.h"

#include "platform/core/game_object.h"


// Looks up bird table rows by scanning for a kind, target or tag, returning a pointer into the
// table itself.
const BirdKind* BirdOf(EntityType kind) {
    for (const BirdKind& bird : kBirdTable) {
        if (bird.kind == kind) return &bird;
    }
    return nullptr;
}

const BirdKind* BirdOf(Birds target) {
    for (const BirdKind& bird : kBirdTable) {
        if (bird.target == target) return &bird;
    }
    return nullptr;
}

const BirdKind* BirdTagged(const engine::GameObject& object) {
    for (const BirdKind& bird : kBirdTable) {
        if (object.CompareTag(bird.tag)) return &bird;
    }
    return nullptr;
}

// The index comes from the address, so pass a row of kBirdTable, not a copy of one.
size_t RowOf(const BirdKind& bird) { return static_cast<size_t>(&bird - kBirdTable.data()); }

int PointsFor(EntityType type) {
    const BirdKind* bird = BirdOf(type);
    return bird ? bird->points : 0;
}
