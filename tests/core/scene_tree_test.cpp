// Scene objects: the tree, world placement, copies and removal at the end of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;

namespace {

// Records its lifecycle calls into a shared journal.
class Probe : public Behaviour<Probe> {
public:
    // Not owned: the journal has to outlive each probe that reports into it, OnDestroy included.
    // Null keeps the probe silent.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    GameObject* partner = nullptr;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The copy starts with the template's partner. The map turns that into the matching object of
    // the copied tree, so the copy does not go on pointing into its template.
    void OnCloned(const CloneMap& map) override { partner = map.Map(partner); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// The journal and label are set only once AddComponent has returned, so a call made inside it goes
// unrecorded. While a scene is being built, Awake and OnEnable wait until the builder is done and
// are recorded.
Probe& AddProbe(GameObject& object, std::vector<std::string>& journal, std::string label) {
    Probe& probe = object.AddComponent<Probe>();
    probe.journal = &journal;
    probe.label = std::move(label);
    return probe;
}

}  // namespace

TEST(SceneTree, ReparentingKeepsWorldPlacementOrLocalValues) {
    EngineHarness h;
    h.engine().RegisterScene("S", [](Scene&) {});
    h.engine().LoadScene("S");
    Scene& scene = *h.engine().activeScene();
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(rot::Euler(0, 90, 0));
    // Made under the parent from the start, so it holds sibling index 0 and child below gets 1.
    GameObject& first = scene.CreateObject("first", parent);
    GameObject& child = scene.CreateObject("child");
    child.transform().SetPosition({0, 0, 5});

    // With true the world placement stays and the local values are worked out anew: world (0, 0,
    // 5) under a parent at (10, 0, 0) turned 90 about y becomes local (-5, 0, -10).
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_NEAR(child.transform().position().z, 5.0f, 1e-4f);
    EXPECT_EQ(parent.transform().GetChild(1), &child.transform());  // the moved child is last
    EXPECT_EQ(child.transform().GetSiblingIndex(), 1);

    GameObject& other = scene.CreateObject("other");
    other.transform().SetLocalPosition({0, 0, 1});
    // With false the local values stay and the world placement changes: local (0, 0, 1) is turned
    // to (1, 0, 0) and moved by 10, which gives x = 11.
    other.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(other.transform().localPosition().z, 1.0f, 1e-5f);
    // Local +z under a parent turned 90 degrees about y points along world +x.
    EXPECT_NEAR(other.transform().position().x, 11.0f, 1e-4f);

    // Setting the parent it already has still moves the child to the end: first, child, other
    // becomes child, other, first, so first is now at index 2.
    first.transform().SetParent(&parent.transform());
    EXPECT_EQ(parent.transform().GetChild(2), &first.transform());
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
}

// The world placement composed from the local values up the parents, by hand.
Placement ComposedByHand(const Transform& t) {
    // With no parent the local values are the world values, which ends the recursion.
    if (!t.parent()) return Placement{t.localPosition(), t.localRotation(), t.localScale()};
    const Placement p = ComposedByHand(*t.parent());
    // The order is scale, turn, move. A local (0, 0, 2) under a parent at (3, 0, 0), turned 90
    // about y and scaled by 2, becomes (0, 0, 4), then (4, 0, 0), then (7, 0, 0). Normalizing
    // keeps rounding from building up along the chain.
    return Placement{p.position + p.rotation * (p.scale * t.localPosition()), glm::normalize(p.rotation * t.localRotation()),
                     p.scale * t.localScale()};
}

// A child's world placement is read before and after each change anywhere up its chain: what
// it reports is always the one its chain has now, never one from before the change.
TEST(SceneTree, WorldPlacementFollowsEveryChangeUpTheChain) {
    EngineHarness h;
    h.engine().RegisterScene("S", [](Scene&) {});
    h.engine().LoadScene("S");
    Scene& scene = *h.engine().activeScene();
    GameObject& top = scene.CreateObject("top");
    GameObject& middle = scene.CreateObject("middle", top);
    GameObject& leaf = scene.CreateObject("leaf", middle);
    GameObject& elsewhere = scene.CreateObject("elsewhere");
    elsewhere.transform().SetPosition({-4, 2, 0});
    elsewhere.transform().SetRotation(rot::Euler(30, 0, 10));
    // Set off from middle, so that a turn or a scale further up moves the leaf too and a stale
    // position would show.
    leaf.transform().SetLocalPosition({0, 0, 2});
    Transform& t = top.transform();
    Transform& m = middle.transform();
    Transform& l = leaf.transform();
    // The changes build on one another and run in this order. Middle is a root when the old top is
    // moved, so that row checks that the leaf no longer follows it; the last row puts it back
    // under the moved top.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"top's local position", [&] { t.SetLocalPosition({3, 0, 0}); }},
        {"top's local rotation", [&] { t.SetLocalRotation(rot::Euler(0, 90, 0)); }},
        {"top's local scale", [&] { t.SetLocalScale({2, 2, 2}); }},
        {"top's local angles", [&] { t.SetLocalEulerAngles({0, 45, 0}); }},
        {"top's world position", [&] { t.SetPosition({1, 5, 1}); }},
        {"middle's world rotation", [&] { m.SetRotation(rot::Euler(10, 20, 30)); }},
        {"middle's turn about itself", [&] { m.Rotate({0, 15, 0}, Space::Self); }},
        {"middle's turn in the world", [&] { m.Rotate({5, 0, 0}, Space::World); }},
        {"middle's move", [&] { m.Translate({0, 1, 0}); }},
        {"middle's turn about a point", [&] { m.RotateAround({0, 0, 0}, vec::up, 40); }},
        {"middle's look", [&] { m.LookAt({9, 9, 9}); }},
        {"leaf's move", [&] { l.SetPositionAndRotation({2, 2, 2}, rot::Euler(0, 0, 60)); }},
        {"middle moved under another parent", [&] { m.SetParent(&elsewhere.transform(), true); }},
        {"middle moved keeping its local values", [&] { m.SetParent(&t, false); }},
        {"middle made a root", [&] { m.SetParent(nullptr); }},
        {"the old top moved", [&] { t.SetLocalPosition({50, 0, 0}); }},
        {"middle back under the top", [&] { m.SetParent(&t, false); }},
    };
    for (const auto& c : changes) {
        (void)l.position();  // read before the change
        c.apply();
        // Worked out from local values and parents alone, so it does not lean on the world values
        // being tested.
        const Placement expected = ComposedByHand(l);
        const Placement got = l.placement();
        SCOPED_TRACE(c.change);
        // The whole placement and the single getters are both read, so neither can lag behind the
        // other unnoticed.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got.position[k], expected.position[k], 1e-4f);
            EXPECT_NEAR(l.position()[k], expected.position[k], 1e-4f);
            EXPECT_NEAR(l.lossyScale()[k], expected.scale[k], 1e-5f);
        }
        // The absolute value lets q and -q count as the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(l.rotation(), expected.rotation)), 1.0f, 1e-5f);
    }
}

// What is found by walking the objects' tree (canvases, tagged birds) is kept while the tree's
// version stays; every change of the tree changes it, and moving or switching objects does not.
// The roster's version follows the same changes but for new parents.
TEST(SceneTree, TheTreesVersionChangesWithEveryChangeOfTheTree) {
    EngineHarness h;
    h.engine().RegisterScene("S", [](Scene&) {});
    h.engine().LoadScene("S");
    Scene& scene = *h.engine().activeScene();
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    // The rows depend on their order: the Probe attached to b is the one removed later, the second
    // "crow" needs the first, and b is gone after its removal, so the rows behind it touch only a.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool changesTree;
        bool changesRoster;
    } changes[] = {
        {"an object made", [&] { scene.CreateObject("c"); }, true, true},
        {"a component attached", [&] { b.AddComponent<Probe>(); }, true, true},
        {"a new parent", [&] { b.transform().SetParent(&a.transform()); }, true, false},
        {"back to the top", [&] { b.transform().SetParent(nullptr); }, true, false},
        {"a new tag", [&] { b.SetTag("crow"); }, true, true},
        {"the same tag again", [&] { b.SetTag("crow"); }, false, false},
        {"a component removed", [&] {
             // Destroy takes effect at the end of the frame, so the version is read only after a
             // frame has run.
             Destroy(b.GetComponent<Probe>());
             h.Frame();
         },
         true, true},
        {"kept past a scene change", [&] { DontDestroyOnLoad(&b); }, true, true},
        {"an object removed", [&] {
             Destroy(&b);
             h.Frame();
         },
         true, true},
        {"an object moved and turned", [&] { a.transform().SetPositionAndRotation({1, 2, 3}, rot::Euler(0, 30, 0)); }, false, false},
        {"an object switched off", [&] { a.SetActive(false); }, false, false},
    };
    for (const auto& c : changes) {
        // Both versions are read just before the change, so each row is judged alone. Only a
        // difference is asked for, not a step of one, as a single change may raise a version more
        // than once.
        const unsigned long long before = h.engine().structureVersion();
        const unsigned long long rosterBefore = h.engine().rosterVersion();
        c.apply();
        EXPECT_EQ(h.engine().structureVersion() != before, c.changesTree) << c.change;
        EXPECT_EQ(h.engine().rosterVersion() != rosterBefore, c.changesRoster) << c.change;
    }
}

TEST(SceneTree, LifecycleOrderOnBuildAndActivation) {
    std::vector<std::string> journal;  // outlives the engine, which still reports into it
    EngineHarness h;
    h.engine().RegisterScene("S", [&journal](Scene& s) {
        GameObject& a = s.CreateObject("a");
        AddProbe(a, journal, "a1");
        AddProbe(a, journal, "a2");
        GameObject& b = s.CreateObject("b");
        // Switched off before its probe is attached, so the build gives b no calls at all.
        b.SetActive(false);
        AddProbe(b, journal, "b");
    });
    h.engine().LoadScene("S");
    // Each component is woken and enabled before the next one's turn; it is not all the Awakes
    // first and then all the OnEnables.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable"}));

    journal.clear();
    h.Frame();
    // Within a frame it goes pass by pass: every Start, then every Update, then every LateUpdate,
    // with the components in the order they were attached.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1.Start", "a2.Start", "a1.Update", "a2.Update",
                                                  "a1.LateUpdate", "a2.LateUpdate"}));

    journal.clear();
    // Objects are listed in the order they were made, so index 1 is b.
    GameObject* b = h.engine().activeScene()->objects()[1].get();
    b->SetActive(true);  // built inactive: Awake comes with the first activation
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    journal.clear();
    // Awake comes once in a component's life: a second activation brings only OnEnable. No frame
    // runs in between, so no Start is in the journal either.
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnDisable", "b.OnEnable"}));
}

TEST(SceneTree, DestroyTakesEffectAtEndOfFrame) {
    std::vector<std::string> journal;  // outlives the engine, which still reports into it
    EngineHarness h;
    h.engine().RegisterScene("S", [](Scene&) {});
    h.engine().LoadScene("S");
    Scene& scene = *h.engine().activeScene();
    GameObject& parent = scene.CreateObject("parent");
    AddProbe(parent, journal, "p");
    GameObject& child = scene.CreateObject("child", parent);
    AddProbe(child, journal, "c");
    // Gets Start out of the way, so the journal below holds only what follows the request.
    h.Frame();
    journal.clear();

    Destroy(&parent);
    // The request for the parent covers the child too, but neither goes before the frame has
    // ended.
    EXPECT_TRUE(h.engine().IsAlive(&child));
    h.Frame();
    EXPECT_FALSE(h.engine().IsAlive(&parent));
    EXPECT_FALSE(h.engine().IsAlive(&child));
    // Still updated in the frame of the request, then disabled and destroyed as a tree.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                                                  "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(scene.objects().empty());
}

TEST(SceneTree, CopiesCarryComponentsAndRemapInnerReferences) {
    std::vector<std::string> journal;  // outlives the engine, which still reports into it
    EngineHarness h;
    h.engine().RegisterScene("S", [](Scene&) {});
    h.engine().LoadScene("S");
    Scene& scene = *h.engine().activeScene();
    GameObject& tmpl = scene.CreateObject("bird");
    tmpl.SetTag("pigeon");
    tmpl.SetLayer(8);
    GameObject& wing = scene.CreateObject("wing", tmpl);
    Probe& probe = AddProbe(tmpl, journal, "t");
    probe.partner = &wing;
    // Switched off after its own Awake, so the copy starts inactive and what the template reported
    // can be cleared away.
    tmpl.SetActive(false);
    journal.clear();

    GameObject& copy = Instantiate(tmpl, Vector3(1, 2, 3), rot::identity);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.tag(), "pigeon");
    EXPECT_EQ(copy.layer(), 8);
    // Stops the test here if the wing was not copied, since GetChild(0) is used below.
    ASSERT_EQ(copy.transform().childCount(), 1);
    Probe* copied = copy.GetComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &probe);
    // It has to be the copy's own wing; the template's would mean that the reference was carried
    // over without being mapped.
    EXPECT_EQ(copied->partner, &copy.transform().GetChild(0)->gameObject());
    EXPECT_TRUE(journal.empty());  // an inactive copy gets no callbacks yet
    copy.SetActive(true);
    // The label and the journal pointer are copied with the component, so the copy reports as "t".
    // It gets an Awake of its own although the template has already had one.
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}
