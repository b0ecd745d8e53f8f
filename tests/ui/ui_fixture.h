// A running engine with an empty live scene and a canvas in it, for the UI tests; and a probe
// component that writes down the pointer events it hears.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_factory.h"
#include "support/engine_fixture.h"

namespace ui_tests {

class Probe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler {
public:
    std::vector<std::string>* heard = nullptr;
    std::string name;

    void OnPointerDown(engine::PointerEventData&) override { heard->push_back(name + " down"); }
    void OnPointerUp(engine::PointerEventData&) override { heard->push_back(name + " up"); }
    void OnPointerClick(engine::PointerEventData&) override { heard->push_back(name + " click"); }
};

class UiFixture {
public:
    UiFixture() {
        h.engine().RegisterScene("UI", [](engine::Scene&) {});
        h.engine().LoadScene("UI");
        canvas = &engine::ui::CreateCanvas(scene(), "Canvas");
    }

    engine::Scene& scene() { return *h.engine().activeScene(); }
    engine::EventSystem& events() { return engine::EventSystem::Current(); }

    // A pressable area with a probe, placed by its centre in reference pixels.
    engine::GameObject& Area(const std::string& name, engine::GameObject& parent, engine::Vector2 centre,
                             engine::Vector2 size) {
        engine::GameObject& object =
            engine::ui::CreateElement(scene(), name, parent, {0.0f, 0.0f}, centre - size * 0.5f, size);
        // Place's pivot is the anchor (top-left): the offset is the top-left corner.
        engine::ui::AddImage(object, "Area");
        Probe& probe = object.AddComponent<Probe>();
        probe.heard = &heard;
        probe.name = name;
        return object;
    }

    testing_support::EngineHarness h;
    engine::GameObject* canvas = nullptr;
    std::vector<std::string> heard;
};

}  // namespace ui_tests
