// Selectable: the base of the elements a player operates (buttons, sliders, input fields).
// A selectable that is not interactable ignores the pointer.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;

    // Held down by a pointer right now (for the drawn pressed state).
    bool isPressed() const { return pressed_; }
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnPointerDown(PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

protected:
    Selectable() = default;
    Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}

private:
    bool pressed_ = false;
};

}  // namespace engine
