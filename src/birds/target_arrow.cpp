// Finding the nearest target bird and placing the arrow.
#include "birds/target_arrow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "birds/birds_manager.h"
#include "kinds/bird_table.h"
#include "level/game_state.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_factory.h"
#include "scenes/scene_context.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The pools of the kinds the level asks for.
int TargetPools(const GameObject* (&pools)[kBirdKinds]) {
    // Fills the array from the front in table order and returns how many entries are set; without
    // a manager or game state that is 0, which makes LateUpdate hide the arrow.
    const BirdsManager* birds = BirdsManager::Instance;
    const GameState* state = GameState::Instance;
    if (!birds || !state) return 0;
    int count = 0;
    for (const BirdKind& bird : kBirdTable) {
        const GameObject* pool = birds->PoolOf(bird);
        if (pool && state->TargetCount(bird) > 0) pools[count++] = pool;
    }
    return count;
}

// A point behind the camera can project into the 0 to 1 range as well, so depth is tested too; the
// borders count as in view.
bool InView(const Vector3& viewport) {
    return viewport.z > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

}  // namespace

// Traced for camera space (3, 4, 10) on a 1920 by 1080 view: the direction is (0.6, -0.8) and the
// half extents are 880 sideways, 310 up and 210 down. The side is reached after about 1467 units
// and the top after 387.5, so the offset is (232.5, -310). The angle of -53.1 degrees rounds to
// -55 and is given as 305.
TargetArrow::Placement TargetArrow::PlaceFor(const Vector3& cameraSpace, const Vector2& viewSize) {
    // On the screen the bird lies in the direction of its sideways and upward offsets; one
    // straight behind turns the player the short way round, to the right.
    Vector2 direction(cameraSpace.x, -cameraSpace.y);  // y down, as on the screen
    const float length = std::hypot(direction.x, direction.y);
    direction = length > 1e-4f ? direction / length : Vector2(1.0f, 0.0f);
    // At least 1, so a view smaller than its margins cannot turn the offset to the opposite side.
    const float halfWidth = std::max(viewSize.x * 0.5f - kSideMargin, 1.0f);
    const float up = std::max(viewSize.y * 0.5f - kTopMargin, 1.0f);
    const float down = std::max(viewSize.y * 0.5f - kBottomMargin, 1.0f);
    // Out along the direction to the first edge of the inset rectangle.
    const float reachX = std::abs(direction.x) > 1e-4f ? halfWidth / std::abs(direction.x) : 1e9f;
    // A component near zero never meets its edge; 1e9 leaves the choice to the other one.
    const float reachY = std::abs(direction.y) > 1e-4f ? (direction.y < 0.0f ? up : down) / std::abs(direction.y) : 1e9f;
    Placement placement;
    placement.offset = direction * std::min(reachX, reachY);
    const float degrees = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f;
    int step = static_cast<int>(std::lround(degrees / kEdgeArrowStep)) * kEdgeArrowStep;
    // The remainder keeps the sign of step, hence the added 360: -55 becomes 305, and 360 becomes
    // 0.
    placement.degrees = (step % 360 + 360) % 360;
    return placement;
}

void TargetArrow::Hide() {
    if (arrow && arrow->activeSelf()) arrow->SetActive(false);
}

void TargetArrow::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    const GameState* state = GameState::Instance;
    if (!arrow || !image || !camera || !state || state->result() >= 0 || engine::Time::timeScale() <= 0.0f) {
        Hide();
        return;
    }
    const GameObject* pools[kBirdKinds] = {};
    const int poolCount = TargetPools(pools);
    const Vector3 eye = camera->transform().position();
    const engine::Camera::ViewportPlacer viewport = camera->viewportPlacer();
    std::optional<Vector3> nearest;
    float nearestDistance = 0.0f;
    for (int p = 0; p < poolCount; ++p) {
        if (!pools[p]) continue;
        for (const engine::Transform* member : pools[p]->transform().children()) {
            // Unlike FirstFree, this asks for the whole chain of parents, so a bird under a
            // switched-off parent draws no arrow.
            if (!member->gameObject().activeInHierarchy()) continue;
            const Vector3 position = member->position();
            // One target bird on the screen ends the search, even if a nearer one is out of view.
            if (InView(viewport(position))) {
                Hide();
                return;
            }
            const float distance = engine::vec::Distance(position, eye);
            if (!nearest || distance < nearestDistance) {
                nearest = position;
                nearestDistance = distance;
            }
        }
    }
    if (!nearest) {
        Hide();
        return;
    }
    const engine::Canvas* canvas = engine::RectOf(*arrow).rootCanvas();
    const Vector2 view = canvas ? canvas->size() : Vector2(1920.0f, 1080.0f);
    const Placement placement = PlaceFor(camera->transform().InverseTransformPoint(*nearest), view);
    engine::RectOf(*arrow).anchoredPosition = placement.offset;
    // The picture's name changes only when the arrow turns by a step.
    const std::string& name = image->sprite.name;
    const std::string wanted = std::string(kSpriteEdgeArrow) + std::to_string(placement.degrees);
    if (name != wanted) image->sprite = engine::Sprite(wanted);
    // Shown only after place and picture are set, so it does not appear with those of an earlier
    // bird.
    if (!arrow->activeSelf()) arrow->SetActive(true);
}

void BuildTargetArrow(SceneContext& ctx) {
    if (!ctx.canvas) return;
    GameObject& holder = engine::ui::CreateElement(ctx.scene, "TargetArrow", *ctx.canvas);
    TargetArrow& pointer = holder.AddComponent<TargetArrow>();
    // The component sits on the holder and only this child is switched off; on the arrow itself,
    // hiding would stop the LateUpdate that has to show it again.
    GameObject& arrow = engine::ui::CreateElement(ctx.scene, "EdgeArrow", holder, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
    pointer.image = &engine::ui::AddImage(arrow, std::string(kSpriteEdgeArrow) + "0");
    pointer.arrow = &arrow;
    arrow.SetActive(false);
}
