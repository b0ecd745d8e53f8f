// Game time, frame time, the global time scale and the target frame rate of the running engine.
#pragma once

namespace engine {

class Time {
public:
    // Game time in seconds: real frame time scaled by the time scale, summed.
    static double time();
    // This frame's game time step (0 while the time scale is 0).
    static float deltaTime();
    // This frame's real time step.
    static float unscaledDeltaTime();
    static double realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static unsigned long long frameCount();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Asks the front end to end the run after this frame.
    static void Quit();
    static bool QuitRequested();
    // Keeps the display awake (or lets it sleep again); the front end honours it.
    static void SetScreenNeverSleeps(bool never);
    static bool ScreenNeverSleeps();
    static const char* version();
};

// The game's one random source. Integer ranges include the lower bound and exclude the upper;
// float ranges include both. Seeding makes a run repeat exactly.
class Random {
public:
    static void InitState(unsigned long long seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0 to 1, both included
};

}  // namespace engine
