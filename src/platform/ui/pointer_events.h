// What the event system tells UI components about the pointer, and the interfaces through which
// they hear it. A component takes part by inheriting the interface; the event system finds the
// first object from the pressed element up through its parents that has such a component and
// delivers to every active one of that object.
#pragma once

#include "platform/math/vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};       // screen pixels
    GameObject* pointerEnter = nullptr; // the element under the pointer
    GameObject* pointerPress = nullptr; // the object that took the press
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Press and release on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// The pointer moved while pressed.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

// The object stopped being the selected one (another was pressed, or the selection cleared).
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
