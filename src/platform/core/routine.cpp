// The waits a routine can suspend on; each records on the routine's state what ends it.
#include "platform/core/routine.h"

#include "platform/core/time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void RoutineHandle::Suspend(RoutineState* caller) const {
    caller->wait = WaitKind::Routine;
    caller->awaited = state_;
    // The awaited routine resumes its waiters the moment it ends.
    state_->waiters.push_back(caller->weak_from_this());
}

void WaitForSeconds::Suspend(RoutineState* state) const {
    state->wait = WaitKind::Seconds;
    state->resumeAt = Time::time() + seconds;
}

void NextFrame::Suspend(RoutineState* state) const {
    state->wait = WaitKind::NextFrame;
    state->frame = Time::frameCount();
}

}  // namespace engine
