// Slider: a value from minValue to maxValue (0 to 1 unless set), shown as a filled bar and set
// by pressing or dragging along it.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range; listeners hear a change.
    void SetValue(float value);
    // Without telling the listeners (the game showing a value).
    void SetValueWithoutNotify(float value);
    // Where the value sits in the range, 0 to 1.
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }
    void OnCloned(const CloneMap& map) override { onValueChanged.Remap(map); }

private:
    float Clamp(float value) const;
    void SetFromPointer(const PointerEventData& eventData);

    float value_ = 0.0f;
};

}  // namespace engine
