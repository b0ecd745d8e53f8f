// Slider values and the pointer.
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

// Keeps the stored value inside the range and turns pointer positions into values. Presses and
// drags both go through SetFromPointer to SetValue, which stores the clamped value before it
// invokes the listeners. The bounds are ordered first because std::clamp needs low <= high, so
// minValue may be the larger of the two.
float Slider::Clamp(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    return std::clamp(value, low, high);
}

void Slider::SetValue(float value) {
    const float clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    if (!IsInteractable()) return;
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Rect area = rect->screenRect();
    if (area.width <= 0.0f) return;
    const float t = std::clamp((eventData.position.x - area.x) / area.width, 0.0f, 1.0f);
    // On a range of 10 to 20, a quarter of the width gives 12.5; with minValue 20 and maxValue 10
    // it gives 17.5.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData); }

}  // namespace engine
