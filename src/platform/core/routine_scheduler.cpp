// Starting, resuming and stopping routines.
#include "platform/core/routine_scheduler.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (const auto& state : routines_) {
        if (!state->finished && state->handle) state->handle.destroy();
        state->handle = {};
        state->finished = true;
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::allocate_shared<RoutineState>(routine_memory::Allocator<RoutineState>());
    state->handle = routine.Release();
    state->owner = owner;
    if (!state->handle) {
        state->finished = true;
        return RoutineHandle(state);
    }
    state->handle.promise().state = state.get();
    routines_.push_back(state);
    Run(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Run(const std::shared_ptr<RoutineState>& state) {
    state->wait = WaitKind::None;
    state->condition = nullptr;
    state->awaited.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done()) {
        Finish(state, true);
    } else if (state->killRequested) {
        Finish(state, false);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state, bool resumeWaiters) {
    if (state->finished) return;
    std::exception_ptr error = state->handle ? state->handle.promise().error : nullptr;
    state->finished = true;
    state->condition = nullptr;
    state->awaited.reset();
    if (state->handle) state->handle.destroy();
    state->handle = {};
    // Routines awaiting one that ended go on at once, as its caller would; those awaiting a
    // stopped one go on in the next routine pass, not from inside whatever asked for the stop.
    std::vector<std::weak_ptr<RoutineState>> waiters;
    waiters.swap(state->waiters);
    if (!resumeWaiters) waiters.clear();
    for (const auto& weak : waiters) {
        if (auto waiter = weak.lock(); waiter && !waiter->finished && !waiter->running &&
                                       waiter->wait == WaitKind::Routine &&
                                       waiter->awaited == state) {
            Run(waiter);
        }
    }
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const auto& state = handle.state();
    if (!state || state->finished) return;
    if (state->running) {
        state->killRequested = true;
        return;
    }
    Finish(state, false);
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Index loop: stopping may let other routines start and append to the list.
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->owner == owner && !state->finished) Stop(RoutineHandle(state));
    }
}

bool RoutineScheduler::WaitIsOver(const RoutineState& state, double gameTime,
                                  unsigned long long frame) const {
    switch (state.wait) {
        // Frame times summed in floating point land a hair short of whole seconds.
        case WaitKind::Seconds: return gameTime >= state.resumeAt - 1e-6;
        case WaitKind::NextFrame: return frame > state.frame;
        case WaitKind::Condition: return !state.condition || state.condition();
        case WaitKind::Routine: return !state.awaited || state.awaited->finished;
        case WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::ResumeReady(double gameTime, unsigned long long frame) {
    // Routines started during this pass have already run to their first wait; they get their
    // turn from the next frame on.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->finished || state->running) continue;
        if (WaitIsOver(*state, gameTime, frame)) Run(state);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

int RoutineScheduler::RunningCount() const {
    int count = 0;
    for (const auto& state : routines_) count += state->finished ? 0 : 1;
    return count;
}

}  // namespace engine
