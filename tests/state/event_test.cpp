// StaticEvent: order, repeated registrations, removal of the most recent match, and changes to
// the registrations made by listeners while the event is being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event.h"

using engine::StaticEvent;

namespace {

using Calls = std::vector<std::string>;

// Writes every call into a log shared by all listeners of a test, so one vector shows the order
// across objects. Heard logs "a:1" and Other logs "a-other:1", which tells a test which method ran
// as well as which receiver.
struct Listener {
    Listener(std::string name, Calls* calls) : name(std::move(name)), calls(calls) {}
    void Heard(int value) { calls->push_back(name + ":" + std::to_string(value)); }
    void Other(int value) { calls->push_back(name + "-other:" + std::to_string(value)); }
    std::string name;
    Calls* calls;
};

// A listener that changes the event it hears.
struct Meddler {
    // Each method logs before it touches the event, so its own entry comes ahead of whatever the
    // change causes. The target may stay null as long as neither AddsTarget nor RemovesTarget is
    // registered.
    StaticEvent<int>* event = nullptr;
    Listener* target = nullptr;
    Calls* calls = nullptr;
    void AddsTarget(int) {
        calls->push_back("adds");
        event->Add(target, &Listener::Heard);
    }
    void RemovesTarget(int) {
        calls->push_back("removes");
        event->Remove(target, &Listener::Heard);
    }
    void RemovesItself(int) {
        calls->push_back("leaves");
        event->Remove(this, &Meddler::RemovesItself);
    }
    void RaisesAgain(int value) {
        calls->push_back("again:" + std::to_string(value));
        // The payload counts down and ends the recursion: Raise(1) leads to one nested Raise(0),
        // which raises nothing more.
        if (value > 0) event->Raise(value - 1);
    }
};

}  // namespace

TEST(StaticEvent, CallsListenersInRegistrationOrderWithThePayload) {
    Calls calls;
    Listener a("a", &calls), b("b", &calls), c("c", &calls);
    StaticEvent<int> event;
    // Registered as b, a, c, so that order of registration can't be mistaken for order of name or
    // declaration.
    event.Add(&b, &Listener::Heard);
    event.Add(&a, &Listener::Heard);
    event.Add(&c, &Listener::Other);
    event.Raise(4);
    EXPECT_EQ(calls, (Calls{"b:4", "a:4", "c-other:4"}));
}

TEST(StaticEvent, WithoutListenersRaisingDoesNothing) {
    StaticEvent<int> event;
    event.Raise(1);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(StaticEvent, SameRegistrationTwiceIsCalledTwiceThenOnceAfterOneRemoval) {
    Calls calls;
    Listener a("a", &calls);
    StaticEvent<int> event;
    event.Add(&a, &Listener::Heard);
    event.Add(&a, &Listener::Heard);
    event.Raise(1);
    EXPECT_EQ(calls, (Calls{"a:1", "a:1"}));

    calls.clear();
    // Equal registrations are not merged, and one Remove takes out one of the two.
    event.Remove(&a, &Listener::Heard);
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"a:2"}));
}

TEST(StaticEvent, RemoveTakesOutTheMostRecentMatch) {
    Calls calls;
    Listener a("a", &calls), b("b", &calls);
    StaticEvent<int> event;
    event.Add(&a, &Listener::Heard);
    event.Add(&b, &Listener::Heard);
    event.Add(&a, &Listener::Heard);
    // The list goes from a, b, a to a, b. Removing the oldest match instead would leave b, a and
    // log "b:1" first.
    event.Remove(&a, &Listener::Heard);
    event.Raise(1);
    // The first registration of a keeps its place before b.
    EXPECT_EQ(calls, (Calls{"a:1", "b:1"}));
}

TEST(StaticEvent, RemovingWhatIsNotRegisteredDoesNothing) {
    Calls calls;
    Listener a("a", &calls), b("b", &calls);
    StaticEvent<int> empty;
    empty.Remove(&a, &Listener::Heard);

    StaticEvent<int> event;
    event.Add(&a, &Listener::Heard);
    event.Remove(&b, &Listener::Heard);  // another receiver
    event.Remove(&a, &Listener::Other);  // another method
    // The address is that of a registered receiver, but it was added with a method, so the
    // key-only overload finds no match.
    event.Remove(&a);                    // a keyed callable that was never added
    event.Raise(1);
    EXPECT_EQ(calls, (Calls{"a:1"}));
}

TEST(StaticEvent, ListenersChangingRegistrationsDuringARaise) {
    Calls calls;
    Listener target("t", &calls), after("z", &calls);
    StaticEvent<int> event;
    Meddler meddler{&event, &target, &calls};

    // Added during a raise: first heard on the next raise.
    event.Add(&meddler, &Meddler::AddsTarget);
    event.Raise(1);
    EXPECT_EQ(calls, (Calls{"adds"}));
    calls.clear();
    // Without this removal the second raise would call AddsTarget again and log "adds" besides
    // "t:2".
    event.Remove(&meddler, &Meddler::AddsTarget);
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"t:2"}));

    // Removed during a raise before its turn: skipped in that raise.
    calls.clear();
    // The target is still registered from the first part and would be heard a second time below.
    event.Clear();
    // The remover has to come before the target, or the target would have been called already when
    // it is removed.
    event.Add(&meddler, &Meddler::RemovesTarget);
    event.Add(&target, &Listener::Heard);
    event.Add(&after, &Listener::Heard);
    event.Raise(3);
    EXPECT_EQ(calls, (Calls{"removes", "z:3"}));
    EXPECT_EQ(event.Count(), 2u);

    // A listener removing itself leaves the others to be called.
    calls.clear();
    event.Clear();
    event.Add(&meddler, &Meddler::RemovesItself);
    event.Add(&after, &Listener::Heard);
    event.Raise(4);
    // The second raise proves the removal lasted: "leaves" appears once, and only z hears 5.
    event.Raise(5);
    EXPECT_EQ(calls, (Calls{"leaves", "z:4", "z:5"}));
}

TEST(StaticEvent, AListenerMayRaiseTheEventAgain) {
    Calls calls;
    Listener after("z", &calls);
    StaticEvent<int> event;
    Meddler meddler{&event, nullptr, &calls};
    event.Add(&meddler, &Meddler::RaisesAgain);
    event.Add(&after, &Listener::Heard);
    event.Raise(1);
    // The nested raise runs to its end before the outer one goes on, so z hears 0 before 1. The
    // outer raise keeps its own payload.
    EXPECT_EQ(calls, (Calls{"again:1", "again:0", "z:0", "z:1"}));
}

TEST(StaticEvent, KeyedCallablesFollowTheSameRules) {
    Calls calls;
    // Only the addresses matter, as keys for the callables; the values are never read.
    int ownerA = 0, ownerB = 0;
    StaticEvent<int> event;
    event.Add(&ownerA, [&](int v) { calls.push_back("first:" + std::to_string(v)); });
    event.Add(&ownerB, [&](int v) { calls.push_back("b:" + std::to_string(v)); });
    event.Add(&ownerA, [&](int v) { calls.push_back("last:" + std::to_string(v)); });
    // Two callables share this key, and the later one goes, as with methods.
    event.Remove(&ownerA);
    event.Raise(7);
    EXPECT_EQ(calls, (Calls{"first:7", "b:7"}));
}
