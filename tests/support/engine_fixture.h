// A running engine for a test: a fresh engine, fixed 1/60 s frames, and a log capture.
#pragma once

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace testing_support {

class EngineHarness {
public:
    EngineHarness() = default;

    engine::Engine& engine() { return engine_; }
    engine::LogCapture& log() { return log_; }

    void Frame() { engine_.Step(kFrame); }
    void Frames(int n) { engine_.RunFrames(static_cast<unsigned long long>(n), 1.0 / kFrame); }
    // Steps frames until the given game seconds have passed.
    void Seconds(double s) { engine_.RunFor(s, 1.0 / kFrame); }

    static constexpr double kFrame = 1.0 / 60.0;

private:
    engine::LogCapture log_;
    engine::Engine engine_;
};

}  // namespace testing_support
