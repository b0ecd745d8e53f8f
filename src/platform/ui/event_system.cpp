// Pointer and keyboard delivery to the UI.
#include "platform/ui/event_system.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

template <class Handler>
bool HandlesOn(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `start` up through its parents with an active handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (HandlesOn<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls every active handler of the object; handlers may change the object tree meanwhile.
template <class Handler, class Call>
void Send(GameObject* object, Call call) {
    if (!object) return;
    // The components as they were before the first call, without a heap copy for the usual few.
    constexpr size_t kFew = 16;
    const auto& attached = object->components();
    std::array<Component*, kFew> few{};
    std::vector<Component*> many;
    Component* const* components = few.data();
    const size_t count = attached.size();
    if (count <= kFew) {
        for (size_t i = 0; i < count; ++i) few[i] = attached[i].get();
    } else {
        for (const auto& c : attached) many.push_back(c.get());
        components = many.data();
    }
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!engine.IsAlive(object)) return;
        const auto& owned = object->components();
        const bool stillThere = std::any_of(owned.begin(), owned.end(), [c](const auto& o) { return o.get() == c; });
        if (!stillThere || !c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(c)) call(*handler);
    }
}

template <class Visit>
void Walk(GameObject& object, Visit& visit) {
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), visit);
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().System<EventSystem>(); }

EventSystem* EventSystem::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<EventSystem>() : nullptr;
}

void EventSystem::QueuePointerDown(const Vector2& screenPoint, int pointerId) {
    queue_.push_back({InputKind::Down, screenPoint, pointerId, {}});
}

void EventSystem::QueuePointerUp(const Vector2& screenPoint, int pointerId) {
    queue_.push_back({InputKind::Up, screenPoint, pointerId, {}});
}

void EventSystem::QueuePointerMove(const Vector2& screenPoint, int pointerId) {
    queue_.push_back({InputKind::Move, screenPoint, pointerId, {}});
}

void EventSystem::QueueText(std::string typed) {
    queue_.push_back({InputKind::Text, {}, 0, std::move(typed)});
}

void EventSystem::QueueBackspace() { queue_.push_back({InputKind::Backspace, {}, 0, {}}); }

void EventSystem::QueueSubmit() { queue_.push_back({InputKind::Submit, {}, 0, {}}); }

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const { return DrawOrderCanvases(); }

const std::vector<Canvas*>& EventSystem::DrawOrderCanvases() const {
    drawOrder_.clear();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return drawOrder_;
    // Which objects hold a canvas changes only with the scenes' objects and their components,
    // and which of their parents hold one only with the tree; whether each is a root, active
    // and enabled, and its order, are looked at on every call.
    if (canvasEngine_ != engine || canvasRoster_ != engine->rosterVersion()) {
        canvasEngine_ = engine;
        canvasRoster_ = engine->rosterVersion();
        canvasStructure_ = engine->structureVersion() - 1;  // the parents are looked for below
        canvasObjects_.clear();
        for (Scene* scene : {&engine->persistentScene(), engine->activeScene()}) {
            if (!scene) continue;
            for (const auto& object : scene->objects()) {
                const auto& components = object->components();
                if (std::any_of(components.begin(), components.end(),
                                [](const auto& c) { return c->isCanvas(); })) {
                    canvasObjects_.push_back(object.get());
                }
            }
        }
    }
    if (canvasStructure_ != engine->structureVersion()) {
        canvasStructure_ = engine->structureVersion();
        // Only a parent that holds a canvas now can make one of these a nested canvas until
        // the structure changes: those are the parents looked at on each call.
        canvasParents_.clear();
        canvasParentEnds_.clear();
        for (const GameObject* object : canvasObjects_) {
            for (const Transform* t = object->transform().parent(); t; t = t->parent()) {
                const auto& components = t->gameObject().components();
                if (std::any_of(components.begin(), components.end(),
                                [](const auto& c) { return c->isCanvas(); })) {
                    canvasParents_.push_back(&t->gameObject());
                }
            }
            canvasParentEnds_.push_back(canvasParents_.size());
        }
    }
    for (size_t i = 0, parent = 0; i < canvasObjects_.size(); parent = canvasParentEnds_[i], ++i) {
        Canvas* canvas = canvasObjects_[i]->GetComponent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        bool root = true;
        for (size_t p = parent; p < canvasParentEnds_[i] && root; ++p) root = !canvasParents_[p]->GetComponent<Canvas>();
        if (root) drawOrder_.push_back(canvas);
    }
    // By sorting order, keeping the scenes' order among equals: an insertion sort, since
    // stable_sort takes a buffer from the heap and there are only a few canvases.
    for (size_t i = 1; i < drawOrder_.size(); ++i) {
        Canvas* const moving = drawOrder_[i];
        size_t j = i;
        for (; j > 0 && moving->sortingOrder < drawOrder_[j - 1]->sortingOrder; --j) drawOrder_[j] = drawOrder_[j - 1];
        drawOrder_[j] = moving;
    }
    return drawOrder_;
}

void EventSystem::CollectDrawOrder(std::vector<Graphic*>& out) const {
    auto visit = [&out](GameObject& object) {
        for (const auto& c : object.components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled()) {
                out.push_back(graphic);
            }
        }
    };
    for (Canvas* canvas : DrawOrderCanvases()) Walk(canvas->gameObject(), visit);
}

namespace {

// An object on the way down a hit test's walk, with its rectangle once something asked for it:
// a child's rectangle is placed in its parent's, so each is composed once per walk.
struct RectOnWalk {
    const GameObject& object;
    const RectOnWalk* parent;
    mutable const RectTransform* rect = nullptr;
    mutable bool looked = false;
    mutable bool placed = false;
    mutable Rect value{};

    const RectTransform* Own() const {
        if (!looked) {
            rect = object.GetComponent<RectTransform>();
            looked = true;
        }
        return rect;
    }
    // For an object with a RectTransform: its rect().
    const Rect& Placed() const {
        if (!placed) {
            value = parent && parent->Own() ? rect->rectInParent(parent->Placed()) : rect->rect();
            placed = true;
        }
        return value;
    }
};

void WalkForHit(GameObject& object, const RectOnWalk* parent, const Vector2& point, GameObject*& top) {
    // Below the first object the walk only comes down through active parents.
    if (parent ? !object.activeSelf() : !object.activeInHierarchy()) return;
    const RectOnWalk here{object, parent};
    for (const auto& c : object.components()) {
        if (!c->isGraphic()) continue;
        const auto* graphic = static_cast<const Graphic*>(c.get());
        if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        if (here.Own() && here.Placed().Contains(point)) {
            top = &object;
            break;
        }
    }
    for (Transform* child : object.transform().children()) WalkForHit(child->gameObject(), &here, point, top);
}

}  // namespace

GameObject* EventSystem::RaycastTop(const Vector2& screenPoint) const {
    GameObject* top = nullptr;
    for (Canvas* canvas : DrawOrderCanvases()) {
        const Vector2 point = canvas->ScreenToCanvas(screenPoint);
        // Later siblings, and children, are drawn over: the last hit is the top one.
        WalkForHit(canvas->gameObject(), nullptr, point, top);
    }
    return top;
}

std::optional<Vector2> EventSystem::ScreenPointOf(const GameObject& object) const {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenRect().center();
}

bool EventSystem::CanReach(const GameObject& object) const {
    const std::optional<Vector2> point = ScreenPointOf(object);
    if (!point || !object.activeInHierarchy()) return false;
    const GameObject* hit = RaycastTop(*point);
    return hit && (hit == &object || hit->transform().IsChildOf(object.transform()));
}

bool EventSystem::Click(const GameObject& object, int pointerId) {
    if (!CanReach(object)) return false;
    const Vector2 point = *ScreenPointOf(object);
    QueuePointerDown(point, pointerId);
    QueuePointerUp(point, pointerId);
    return true;
}

bool EventSystem::PressDown(const GameObject& object, int pointerId) {
    if (!CanReach(object)) return false;
    QueuePointerDown(*ScreenPointOf(object), pointerId);
    return true;
}

bool EventSystem::Release(const GameObject& object, int pointerId) {
    const std::optional<Vector2> point = ScreenPointOf(object);
    if (!point) return false;
    // A release is always delivered (a finger lifted anywhere ends its press); it only counts
    // as a click when it lands on the pressed element.
    QueuePointerUp(*point, pointerId);
    return CanReach(object);
}

void EventSystem::SetSelected(GameObject* object) {
    if (selected_ == object) return;
    GameObject* previous = selected_;
    selected_ = object;
    Send<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    for (const auto& [id, state] : pointers_) {
        if (id == pointerId) return state.press;
    }
    return nullptr;
}

EventSystem::PointerState* EventSystem::FindPointer(int pointerId) {
    for (auto& [id, state] : pointers_) {
        if (id == pointerId) return &state;
    }
    return nullptr;
}

void EventSystem::OnFrameBegin() {
    if (queue_.empty()) return;
    // Inputs queued while these are delivered wait for the next frame. Both buffers keep their room.
    delivering_.swap(queue_);
    for (const QueuedInput& input : delivering_) Deliver(input);
    delivering_.clear();
}

void EventSystem::Deliver(const QueuedInput& input) {
    switch (input.kind) {
        case InputKind::Down: PointerDown(input); break;
        case InputKind::Up: PointerUp(input); break;
        case InputKind::Move: PointerMove(input); break;
        case InputKind::Text:
        case InputKind::Backspace:
        case InputKind::Submit: Keyboard(input); break;
    }
}

void EventSystem::PointerDown(const QueuedInput& input) {
    // A finger that never lifted is lifted first.
    if (FindPointer(input.pointerId)) PointerUp({InputKind::Up, input.position, input.pointerId, {}});
    GameObject* hit = RaycastTop(input.position);
    PointerState state;
    state.position = input.position;
    state.press = FindHandler<IPointerDownHandler>(hit);
    if (!state.press) state.press = FindHandler<IPointerClickHandler>(hit);
    state.drag = FindHandler<IDragHandler>(hit);
    if (PointerState* held = FindPointer(input.pointerId)) {
        *held = state;
    } else {
        pointers_.emplace_back(input.pointerId, state);
    }

    if (selected_ && selected_ != state.press) SetSelected(nullptr);

    PointerEventData data;
    data.pointerId = input.pointerId;
    data.position = input.position;
    data.pointerEnter = hit;
    data.pointerPress = state.press;
    Send<IPointerDownHandler>(state.press, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerUp(const QueuedInput& input) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&input](const auto& entry) { return entry.first == input.pointerId; });
    if (it == pointers_.end()) return;
    const PointerState state = it->second;
    pointers_.erase(it);

    GameObject* hit = RaycastTop(input.position);
    PointerEventData data;
    data.pointerId = input.pointerId;
    data.position = input.position;
    data.pointerEnter = hit;
    data.pointerPress = state.press;
    Send<IPointerUpHandler>(state.press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The release handler may have destroyed or hidden things: look again.
    Engine& engine = Engine::Current();
    if (!state.press || !engine.IsAlive(state.press)) return;
    if (FindHandler<IPointerClickHandler>(RaycastTop(input.position)) == state.press) {
        Send<IPointerClickHandler>(state.press, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

void EventSystem::PointerMove(const QueuedInput& input) {
    PointerState* held = FindPointer(input.pointerId);
    if (!held) return;
    held->position = input.position;
    PointerEventData data;
    data.pointerId = input.pointerId;
    data.position = input.position;
    data.pointerEnter = RaycastTop(input.position);
    data.pointerPress = held->press;
    Send<IDragHandler>(held->drag, [&data](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Keyboard(const QueuedInput& input) {
    if (!selected_) return;
    for (const auto& c : selected_->components()) {
        auto* field = dynamic_cast<InputField*>(c.get());
        if (!field || !field->isActiveAndEnabled()) continue;
        switch (input.kind) {
            case InputKind::Text: field->TypeText(input.text); break;
            case InputKind::Backspace: field->Backspace(); break;
            case InputKind::Submit: field->Submit(); break;
            default: break;
        }
        return;
    }
}

void EventSystem::OnObjectDestroyed(GameObject& object) {
    if (selected_ == &object) selected_ = nullptr;
    for (auto& [id, state] : pointers_) {
        if (state.press == &object) state.press = nullptr;
        if (state.drag == &object) state.drag = nullptr;
    }
}

}  // namespace engine
