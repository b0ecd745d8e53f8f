// Routines: C++20 coroutines that a component starts and the engine resumes between frames.
// A routine waits on game time, the next frame, a condition, or another routine. Game-time waits
// read the frame's clock, so a time scale of 0 freezes them with no extra code.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/routine_memory.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// What a suspended routine is waiting for.
enum class WaitKind { None, Seconds, NextFrame, Condition, Routine };

// The coroutine type that routine member functions return. Move-only; it owns the coroutine
// frame until StartCoroutine hands it to the scheduler.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        // Frames come from the routines' reused memory.
        static void* operator new(std::size_t bytes) { return routine_memory::Take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { routine_memory::Give(frame, bytes); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // A routine does nothing until it is started; starting runs it to its first wait.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle handle = handle_;
        handle_ = {};
        return handle;
    }

private:
    Handle handle_{};
};

// The scheduler's record of one started routine.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle{};
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;         // game time, for Seconds
    unsigned long long frame = 0;  // frame of suspension, for NextFrame
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines awaiting this one
    bool running = false;
    bool killRequested = false;
    bool finished = false;
};

// A started routine, as its starter sees it: it can be asked whether it still runs, stopped,
// or awaited by another routine. Holding one never keeps a routine alive past its owner.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const { return state_ && !state_->finished; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    // co_await handle: resume when that routine has ended (at once when it already has).
    bool await_ready() const noexcept { return !IsRunning(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) const {
        Suspend(caller.promise().state);
    }
    void await_resume() const noexcept {}

private:
    void Suspend(RoutineState* caller) const;
    std::shared_ptr<RoutineState> state_;
};

// co_await WaitForSeconds(s): resume once s seconds of game time have passed.
struct WaitForSeconds {
    double seconds = 0.0;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) const {
        Suspend(caller.promise().state);
    }
    void await_resume() const noexcept {}
    void Suspend(RoutineState* state) const;
};

// co_await NextFrame{}: resume in the following frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) const {
        Suspend(caller.promise().state);
    }
    void await_resume() const noexcept {}
    void Suspend(RoutineState* state) const;
};

// co_await WaitUntil(condition): resume in the first routine step in which the condition holds.
// The condition may capture only plain values (this, pointers, numbers): the compiler this game
// is built with destroys non-trivial temporaries of a co_await expression twice, so a capture
// that owns something would be freed twice. The same holds for any awaited temporary: await a
// named RoutineHandle, never StartCoroutine(...) directly.
template <class Condition>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "a WaitUntil condition may capture only plain values");
    Condition condition;
    explicit WaitUntil(Condition c) : condition(c) {}
    bool await_ready() const { return condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) const {
        RoutineState* state = caller.promise().state;
        state->wait = WaitKind::Condition;
        state->condition = condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
