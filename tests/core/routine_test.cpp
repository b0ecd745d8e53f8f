// Routines: game-time waits, frame waits, conditions, awaiting another routine, and stopping.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;

namespace {

class Worker : public Behaviour<Worker> {
public:
    int ticks = 0;
    bool flag = false;
    bool awaitedEnded = false;
    double resumedAt = -1.0;
    unsigned long long resumedFrame = 0;
    RoutineHandle child;

    Routine Ticker(double interval) {
        for (;;) {
            co_await WaitForSeconds(interval);
            ++ticks;
        }
    }
    Routine OneWait(double seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt = Time::time();
    }
    Routine FrameWait() {
        const unsigned long long started = Time::frameCount();
        co_await NextFrame{};
        resumedFrame = Time::frameCount() - started;
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        ++ticks;
    }
    Routine Await(RoutineHandle other) {
        co_await other;
        awaitedEnded = true;
        resumedAt = Time::time();
    }
    // Stops its own routines from inside, then would go on if the stop were ignored.
    Routine StopSelf() {
        co_await NextFrame{};
        StopAllCoroutines();
        ++ticks;
        co_await NextFrame{};
        ticks += 100;
    }
    // Starts a fresh copy of itself at the end of each step, as the level countdown does.
    Routine Chain(int left) {
        ++ticks;
        if (left == 0) co_return;
        co_await WaitForSeconds(1.0);
        StartCoroutine(Chain(left - 1));
    }
};

struct RoutineTest : ::testing::Test {
    EngineHarness h;
    Worker* a = nullptr;
    Worker* b = nullptr;

    void SetUp() override {
        h.engine().RegisterScene("S", [this](Scene& s) {
            a = &s.CreateObject("a").AddComponent<Worker>();
            b = &s.CreateObject("b").AddComponent<Worker>();
        });
        h.engine().LoadScene("S");
    }
};

}  // namespace

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZero) {
    a->StartCoroutine(a->Ticker(1.0));
    h.Seconds(3.0);
    EXPECT_EQ(a->ticks, 3);
    Time::SetTimeScale(0.0f);
    h.Frames(600);  // ten real seconds
    EXPECT_EQ(a->ticks, 3);
    Time::SetTimeScale(1.0f);
    h.Seconds(1.0);
    EXPECT_EQ(a->ticks, 4);
}

TEST_F(RoutineTest, WaitsResumeWhenTheirConditionIsMet) {
    a->StartCoroutine(a->OneWait(0.5));
    a->StartCoroutine(a->FrameWait());
    h.Frame();
    EXPECT_EQ(a->resumedFrame, 1u);  // the following frame, not the same one
    h.Seconds(0.5);
    EXPECT_GE(a->resumedAt, 0.5 - 1e-6);
    EXPECT_LT(a->resumedAt, 0.5 + 1.0 / 60.0 + 1e-9);

    b->StartCoroutine(b->UntilFlag());
    h.Frames(3);
    EXPECT_EQ(b->ticks, 0);
    b->flag = true;
    h.Frame();
    EXPECT_EQ(b->ticks, 1);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    RoutineHandle ticker = a->StartCoroutine(a->Ticker(0.1));
    h.Seconds(0.35);
    const int before = a->ticks;
    a->gameObject().SetActive(false);
    EXPECT_FALSE(ticker.IsRunning());
    a->gameObject().SetActive(true);
    h.Seconds(1.0);
    EXPECT_EQ(a->ticks, before);  // reactivation does not bring a routine back
}

TEST_F(RoutineTest, AwaitingAnotherComponentsRoutine) {
    RoutineHandle work = b->StartCoroutine(b->OneWait(1.0));
    a->StartCoroutine(a->Await(work));
    h.Seconds(0.5);
    EXPECT_FALSE(a->awaitedEnded);
    h.Seconds(0.6);
    EXPECT_TRUE(a->awaitedEnded);
    EXPECT_DOUBLE_EQ(a->resumedAt, b->resumedAt);  // the caller goes on in the same step

    // Stopping the caller leaves the awaited routine running.
    RoutineHandle longWork = b->StartCoroutine(b->Ticker(0.1));
    RoutineHandle caller = a->StartCoroutine(a->Await(longWork));
    a->StopAllCoroutines();
    EXPECT_FALSE(caller.IsRunning());
    const int ticks = b->ticks;
    h.Seconds(0.5);
    EXPECT_GT(b->ticks, ticks);
}

TEST_F(RoutineTest, AStopFromInsideTakesEffectAtTheNextWait) {
    a->StartCoroutine(a->StopSelf());
    h.Frames(5);
    EXPECT_EQ(a->ticks, 1);
}

TEST_F(RoutineTest, ARoutineMayStartAFreshCopyOfItself) {
    a->StartCoroutine(a->Chain(3));
    EXPECT_EQ(a->ticks, 1);
    h.Seconds(3.05);
    EXPECT_EQ(a->ticks, 4);
    EXPECT_EQ(h.engine().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    RoutineHandle ticker = a->StartCoroutine(a->Ticker(0.1));
    Destroy(&a->gameObject());
    h.Frame();
    EXPECT_FALSE(ticker.IsRunning());
    h.Seconds(1.0);  // nothing resumes into the freed component
}
