// The screen size lives with the running engine, so every run starts at the default.
#include "platform/core/screen.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {
namespace {

struct ScreenState : EngineSystem {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

}  // namespace

int Screen::width() {
    Engine* e = Engine::TryCurrent();
    return e ? e->System<ScreenState>().width : kDefaultWidth;
}

int Screen::height() {
    Engine* e = Engine::TryCurrent();
    return e ? e->System<ScreenState>().height : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
    ScreenState& state = Engine::Current().System<ScreenState>();
    state.width = std::max(1, width);
    state.height = std::max(1, height);
}

}  // namespace engine
