// The routine scheduler: starts routines, resumes those whose wait is over once per frame, and
// stops them on request. A routine is never destroyed while it runs: a stop asked for from inside
// it takes effect when it next suspends.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);

    // Resumes every routine whose wait is over at this game time and frame.
    void ResumeReady(double gameTime, unsigned long long frame);

    int RunningCount() const;

private:
    void Run(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state, bool resumeWaiters);
    bool WaitIsOver(const RoutineState& state, double gameTime, unsigned long long frame) const;
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;  // in start order
};

}  // namespace engine
