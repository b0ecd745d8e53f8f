// The frame walk leaves out the passes a component type has no version of, known from its type
// as it is attached: every pass a component does have still runs, however it came by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;

namespace {

std::vector<std::string>* journal = nullptr;

void Note(const std::string& what) {
    if (journal) journal->push_back(what);
}

// Its own Update only.
class OwnUpdate : public Behaviour<OwnUpdate> {
public:
    void Update() override { Note("own.Update"); }
};

// Its passes declared private: the walk cannot ask its type for them, and still calls them.
class PrivatePasses : public Behaviour<PrivatePasses> {
private:
    void FixedUpdate() override { Note("private.FixedUpdate"); }
    void LateUpdate() override { Note("private.LateUpdate"); }
};

// A base with a LateUpdate, and a kind made from it that adds nothing.
template <class Self>
class LateBase : public Behaviour<Self> {
public:
    void LateUpdate() override { Note("inherited.LateUpdate"); }
};
class InheritsLate : public LateBase<InheritsLate> {};

// No pass of its own: only its lifecycle.
class NoPasses : public Behaviour<NoPasses> {
public:
    void Start() override { Note("none.Start"); }
};

// Nothing of its own in any pass: it only takes part in the lifecycle's other calls.
class Inert : public Behaviour<Inert> {
public:
    void OnEnable() override { Note("inert.OnEnable"); }
};

// Attached straight from Component, without the copying base.
class PlainUpdate : public Component {
public:
    void Update() override { Note("plain.Update"); }
};

}  // namespace

TEST(FrameWalk, TheTypeTellsWhichPassesAreLeftOut) {
    struct Case {
        const char* type;
        unsigned hollow;
        unsigned expected;
    };
    constexpr unsigned kFixed = 1, kUpdate = 2, kLate = 4, kStart = 8;
    const Case cases[] = {
        {"OwnUpdate", Component::HollowPassesOf<OwnUpdate>(), kFixed | kLate | kStart},
        {"PrivatePasses", Component::HollowPassesOf<PrivatePasses>(), kUpdate | kStart},
        {"InheritsLate", Component::HollowPassesOf<InheritsLate>(), kFixed | kUpdate | kStart},
        {"NoPasses", Component::HollowPassesOf<NoPasses>(), kFixed | kUpdate | kLate},
        {"PlainUpdate", Component::HollowPassesOf<PlainUpdate>(), kFixed | kLate | kStart},
        {"Inert", Component::HollowPassesOf<Inert>(), kFixed | kUpdate | kLate | kStart},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hollow, c.expected) << c.type;
}

TEST(FrameWalk, EveryPassAComponentHasRunsHoweverItCameByIt) {
    std::vector<std::string> seen;
    journal = &seen;
    {
        EngineHarness h;
        // Frames as long as a fixed step: one fixed step in each.
        auto frame = [&h] { h.engine().Step(0.02); };
        GameObject* later = nullptr;
        h.engine().RegisterScene("S", [&later](Scene& s) {
            GameObject& a = s.CreateObject("a");
            a.AddComponent<OwnUpdate>();
            a.AddComponent<PrivatePasses>();
            a.AddComponent<InheritsLate>();
            a.AddComponent<NoPasses>();
            a.AddComponent<PlainUpdate>();
            // Switched off while the walk is made: its passes must still run once it is on.
            GameObject& b = s.CreateObject("b");
            b.SetActive(false);
            b.AddComponent<OwnUpdate>();
            b.AddComponent<InheritsLate>();
            later = &b;
        });
        h.engine().LoadScene("S");
        // The first frame's fixed step comes before anything has started.
        const std::vector<std::string> first{"none.Start", "own.Update", "plain.Update", "private.LateUpdate",
                                             "inherited.LateUpdate"};
        const std::vector<std::string> each{"private.FixedUpdate", "own.Update", "plain.Update", "private.LateUpdate",
                                            "inherited.LateUpdate"};
        frame();
        EXPECT_EQ(seen, first);
        seen.clear();
        frame();
        EXPECT_EQ(seen, each);

        // Switched on later, and a copy of a switched-off object: both get their passes.
        seen.clear();
        later->SetActive(true);
        frame();
        std::vector<std::string> withLater = each;
        withLater.insert(withLater.begin() + 3, "own.Update");
        withLater.push_back("inherited.LateUpdate");
        EXPECT_EQ(seen, withLater);

        later->SetActive(false);
        GameObject& copy = Instantiate(*later, Vector3(0.0f), rot::identity);
        copy.SetActive(true);
        seen.clear();
        frame();
        EXPECT_EQ(seen, withLater);
    }
    journal = nullptr;
}

TEST(FrameWalk, AComponentBroughtIntoPlayByANewParentStartsThatFrame) {
    std::vector<std::string> seen;
    journal = &seen;
    {
        EngineHarness h;
        GameObject* waiting = nullptr;
        GameObject* playing = nullptr;
        h.engine().RegisterScene("S", [&](Scene& s) {
            GameObject& off = s.CreateObject("off");
            off.SetActive(false);
            waiting = &s.CreateObject("waiting", off);
            waiting->AddComponent<NoPasses>();
            waiting->AddComponent<OwnUpdate>();
            playing = &s.CreateObject("playing");
        });
        h.engine().LoadScene("S");
        h.Frame();
        h.Frame();
        EXPECT_TRUE(seen.empty());
        // No flag is switched and no object made: only the tree's shape changes.
        waiting->transform().SetParent(&playing->transform());
        h.Frame();
        EXPECT_EQ(seen, (std::vector<std::string>{"none.Start", "own.Update"}));
    }
    journal = nullptr;
}
