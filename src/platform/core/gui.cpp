// Diagnostic labels of the running engine.
#include "platform/core/gui.h"

#include "platform/core/engine.h"

namespace engine {

void GUI::Label(const Rect& rect, std::string text) {
    // Without a current engine the text is dropped.
    if (Engine* e = Engine::TryCurrent()) e->System<GuiLabels>().Add(GuiLabel{rect, std::move(text)});
}

// False without a current engine, without a label system, or while nothing has declared that it
// draws.
bool GUI::Shown() {
    const Engine* e = Engine::TryCurrent();
    const GuiLabels* labels = e ? e->FindSystem<GuiLabels>() : nullptr;
    return labels && labels->drawn();
}

}  // namespace engine
