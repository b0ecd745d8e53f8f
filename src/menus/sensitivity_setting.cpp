// SensitivitySetting: the slider and the stored choice.
#include "menus/sensitivity_setting.h"

#include <cstdio>

#include "menus/look_sensitivity.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// Loads the stored sensitivity into the slider and label, then stores each slider change; the
// range is set before the value, and the value without notifying, so opening the panel stores
// nothing.
void SensitivitySetting::Start() {
    const float stored = look::StoredSensitivity();
    if (slider) {
        slider->minValue = look::kLeast;
        slider->maxValue = look::kMost;
        slider->SetValueWithoutNotify(stored);
    }
    ShowValue(stored);
}

void SensitivitySetting::OnSliderChanged(float degreesPerPixel) {
    look::StoreSensitivity(degreesPerPixel);
    // Reads the value back, so the label shows what the store returns.
    ShowValue(look::StoredSensitivity());
}

void SensitivitySetting::ShowValue(float degreesPerPixel) {
    if (!valueText) return;
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(degreesPerPixel));
    valueText->text = text;
}
