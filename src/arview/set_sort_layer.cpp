// The drawing order of the drawing beside it.
#include "arview/set_sort_layer.h"

#include "platform/core/game_object.h"
#include "platform/core/render_description.h"

void SetSortLayer::Start() {
    if (auto* look = GetComponent<engine::RenderDescription>()) look->order = kSortingOrder;
}
