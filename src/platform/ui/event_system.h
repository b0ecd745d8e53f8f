// EventSystem: delivers the pointer and the keyboard to the UI as a player expects.
//
// Pointer presses and releases at a screen point, pointer moves and typed text are queued and
// delivered at the start of the next frame, in the order queued. A press goes to the topmost
// active element under the point that takes pointer events (canvases in their sorting order,
// then later siblings over earlier ones); from there the first object up through the parents
// that handles presses gets OnPointerDown, and on release OnPointerUp; a release over the same
// object that took the press is a click. Each pointer (finger) is tracked on its own. Clicking
// an input field gives it the keyboard; pressing anywhere else takes the keyboard away again.
//
// Tests and the headless game press elements through here too: by point, or by object (at the
// centre of its rectangle, only when a press there would really reach it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/vector.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

class EventSystem : public EngineSystem {
public:
    // The event system of the running engine (created on first use).
    static EventSystem& Current();
    static EventSystem* TryCurrent();

    void QueuePointerDown(const Vector2& screenPoint, int pointerId = 0);
    void QueuePointerUp(const Vector2& screenPoint, int pointerId = 0);
    void QueuePointerMove(const Vector2& screenPoint, int pointerId = 0);
    // Keyboard input for the focused input field.
    void QueueText(std::string typed);
    void QueueBackspace();
    void QueueSubmit();
    bool HasQueuedInput() const { return !queue_.empty(); }

    // The element a press at this screen point lands on, or nullptr.
    GameObject* RaycastTop(const Vector2& screenPoint) const;
    // The active root canvases in drawing order, and the active graphics in drawing order
    // (later ones are drawn over earlier ones).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    void CollectDrawOrder(std::vector<Graphic*>& out) const;

    // The centre of an element on the screen; nullopt for an object without a rectangle.
    std::optional<Vector2> ScreenPointOf(const GameObject& object) const;
    // Whether a press at the element's centre lands on it or inside it.
    bool CanReach(const GameObject& object) const;
    // Press and release (a tap) at the element's centre; only the press or only the release
    // (holding the pointer down). Nothing is queued, and false returned, when the element
    // cannot be reached.
    bool Click(const GameObject& object, int pointerId = 0);
    bool PressDown(const GameObject& object, int pointerId = 0);
    bool Release(const GameObject& object, int pointerId = 0);

    // The object holding the keyboard (an input field), or nullptr.
    GameObject* currentSelected() const { return selected_; }
    // Changes the selection; the previous one hears OnDeselect.
    void SetSelected(GameObject* object);
    // The object that took the pointer's press, while it is held.
    GameObject* pressedObject(int pointerId = 0) const;

    void OnFrameBegin() override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    enum class InputKind { Down, Up, Move, Text, Backspace, Submit };
    struct QueuedInput {
        InputKind kind = InputKind::Down;
        Vector2 position{0.0f, 0.0f};
        int pointerId = 0;
        std::string text;
    };
    struct PointerState {
        GameObject* press = nullptr;
        GameObject* drag = nullptr;
        Vector2 position{0.0f, 0.0f};
    };

    // The canvases of CanvasesInDrawOrder, in a buffer kept for reuse.
    const std::vector<Canvas*>& DrawOrderCanvases() const;
    PointerState* FindPointer(int pointerId);
    void Deliver(const QueuedInput& input);
    void PointerDown(const QueuedInput& input);
    void PointerUp(const QueuedInput& input);
    void PointerMove(const QueuedInput& input);
    void Keyboard(const QueuedInput& input);

    std::vector<QueuedInput> queue_;
    std::vector<QueuedInput> delivering_;  // the inputs taken from the queue this frame
    // The fingers down, by pointer id: a handful at most.
    std::vector<std::pair<int, PointerState>> pointers_;
    // The objects that hold a canvas, in the scenes' order, for the objects and components they
    // were found among.
    mutable std::vector<GameObject*> canvasObjects_;
    // Their parents that hold a canvas, object after object; canvasParentEnds_[i] is where the
    // parents of canvasObjects_[i] end; for the tree they were found in.
    mutable std::vector<const GameObject*> canvasParents_;
    mutable std::vector<size_t> canvasParentEnds_;
    mutable unsigned long long canvasStructure_ = 0;
    mutable unsigned long long canvasRoster_ = 0;
    mutable const void* canvasEngine_ = nullptr;
    mutable std::vector<Canvas*> drawOrder_;
    GameObject* selected_ = nullptr;
};

}  // namespace engine
