// The static facades over the running engine.
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace engine {

// Forwards static calls to the running engine, which holds all the state behind them. The time and
// application calls that need an engine use TryCurrent, so without one the getters return fixed
// defaults and the setters do nothing. Random, scene registration and scene loading go through
// Current and have no such fallback.
double Time::time() { Engine* e = Engine::TryCurrent(); return e ? e->time() : 0.0; }
float Time::deltaTime() { Engine* e = Engine::TryCurrent(); return e ? e->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { Engine* e = Engine::TryCurrent(); return e ? e->unscaledDeltaTime() : 0.0f; }
double Time::realtimeSinceStartup() { Engine* e = Engine::TryCurrent(); return e ? e->realtimeSinceStartup() : 0.0; }
// The default of 0.02 seconds equals 50 steps per second.
float Time::fixedDeltaTime() { Engine* e = Engine::TryCurrent(); return e ? e->fixedDeltaTime() : 0.02f; }
// Defaults to 1 and not 0, so code that multiplies by the scale is not frozen when no engine runs.
float Time::timeScale() { Engine* e = Engine::TryCurrent(); return e ? e->timeScale() : 1.0f; }
void Time::SetTimeScale(float scale) { if (Engine* e = Engine::TryCurrent()) e->SetTimeScale(scale); }
unsigned long long Time::frameCount() { Engine* e = Engine::TryCurrent(); return e ? e->frameCount() : 0; }

int Application::targetFrameRate() { Engine* e = Engine::TryCurrent(); return e ? e->targetFrameRate() : -1; }
void Application::SetTargetFrameRate(int fps) { if (Engine* e = Engine::TryCurrent()) e->SetTargetFrameRate(fps); }
void Application::Quit() { if (Engine* e = Engine::TryCurrent()) e->RequestQuit(); }
bool Application::QuitRequested() { Engine* e = Engine::TryCurrent(); return e && e->QuitRequested(); }
void Application::SetScreenNeverSleeps(bool never) { if (Engine* e = Engine::TryCurrent()) e->SetScreenNeverSleeps(never); }
bool Application::ScreenNeverSleeps() { Engine* e = Engine::TryCurrent(); return e && e->ScreenNeverSleeps(); }
// Needs no engine, unlike the calls above.
const char* Application::version() { return FF_VERSION; }

// All draws share the engine's one generator, so a run repeats only with the same seed and the
// same order of draws.
void Random::InitState(unsigned long long seed) { Engine::Current().random().Seed(seed); }
// The argument types pick the overload: Range(0, 3) can give 0, 1 or 2, while Range(0.0f, 3.0f) is
// the float version. Mixing an int and a float is ambiguous and does not compile.
int Random::Range(int minInclusive, int maxExclusive) { return Engine::Current().random().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Engine::Current().random().Range(minInclusive, maxInclusive); }
float Random::value() { return Engine::Current().random().Value(); }

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Engine::Current().RegisterScene(std::move(name), std::move(builder));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().LoadSceneAsync(std::string(name));
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::TryCurrent();
    return e ? e->activeScene() : nullptr;
}

// Empty both without an engine and without an active scene, so a caller cannot tell the two apart
// here.
std::string SceneManager::ActiveSceneName() {
    Scene* scene = GetActiveScene();
    return scene ? scene->name() : std::string();
}

}  // namespace engine
