// Button: a click (press and release on it) calls its listeners.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable()) onClick.Invoke();
    }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }
    void OnCloned(const CloneMap& map) override { onClick.Remap(map); }
};

}  // namespace engine
