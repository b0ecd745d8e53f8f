// Award boxes: spacing over the level, placement, falling, and the three rewards.
#include <gmock/gmock.h>

#include <set>

#include "birds/award.h"
#include "birds_fixture.h"
#include "platform/physics/physics.h"

using namespace birds_test;

namespace {

// Runs award boxes inside a real level scene and reads the outcome from LocalDB, the sound log and
// the scene objects. A test first fills level with a time limit and an award list, then calls
// StartLevel, which copies level into every slot, so the order of those two matters. Boxes come
// from the maker's timer, from direct calls to the maker, or from MakeBox when a test needs one
// kind at a known point. They are collected either by a stone's collider or by calling
// DestroyAward directly.
struct AwardTest : BirdsSceneTest {
    AwardMacker& maker() { return *engine::GameObject::Find("AwardMacker")->GetComponent<AwardMacker>(); }

    // A box of the kind, made by the maker as in play, at a known point.
    Award& MakeBox(AwardBoxType type, const engine::Vector3& at) {
        // The enum value is the index into AllAwards, so the prefab list has to stay in the order
        // of AwardBoxType.
        engine::GameObject& box = engine::Instantiate(*maker().AllAwards[static_cast<size_t>(type)], at,
                                                      engine::rot::identity, &maker().transform());
        return *box.GetComponent<Award>();
    }
};

}  // namespace

TEST_F(AwardTest, BoxesAreSpacedEvenlyOverTheLevelInTheirListedOrder) {
    level = Level(60.0f, {}, {AwardBoxType::time, AwardBoxType::score});
    StartLevel();
    h.Frame();
    // Two boxes cut the level into three gaps, 60 / (2 + 1) = 20 s, which puts them at 20 s and 40
    // s.
    EXPECT_FLOAT_EQ(maker().AwardDelayTime, 20.0f);
    // The steps land just before and just after each due time: no box at 19.9 s, one at 20.1 s,
    // still one at 39.9 s, two at 40.1 s.
    h.Seconds(19.9);
    EXPECT_EQ(maker().madeBoxes().size(), 0u);
    h.Seconds(0.2);
    ASSERT_EQ(maker().madeBoxes().size(), 1u);
    EXPECT_EQ(maker().madeBoxes()[0]->GetComponent<Award>()->myType, AwardBoxType::time);
    h.Seconds(19.8);
    EXPECT_EQ(maker().madeBoxes().size(), 1u);
    h.Seconds(0.2);
    ASSERT_EQ(maker().madeBoxes().size(), 2u);
    EXPECT_EQ(maker().madeBoxes()[1]->GetComponent<Award>()->myType, AwardBoxType::score);
    // This reaches about 59.1 s, still inside the 60 s level, so a third box is not missing merely
    // because time ran out.
    h.Seconds(19.0);
    EXPECT_EQ(maker().madeBoxes().size(), 2u);  // as many boxes as the level lists
    EXPECT_EQ(maker().AwardCount, 2);
}

TEST_F(AwardTest, TheFirstBoxComesAtOnceWhenTheGameHasRunLongerThanTheSpacing) {
    h.Seconds(35.0);  // the application ran on before this level scene
    level = Level(60.0f, {}, {AwardBoxType::explode});  // spaced 30 s apart
    StartLevel();
    h.Frame();
    EXPECT_EQ(maker().madeBoxes().size(), 1u);
}

TEST_F(AwardTest, ALevelWithoutAwardsMakesNone) {
    level = Level(30.0f, {});
    StartLevel();
    h.Seconds(29.0);
    // With an empty list the divisor is 0 + 1, so the delay is the whole 30 s.
    EXPECT_FLOAT_EQ(maker().AwardDelayTime, 30.0f);
    EXPECT_TRUE(maker().madeBoxes().empty());
}

TEST_F(AwardTest, BoxesAppearAroundTheMakerAwayFromThePlayer) {
    level = Level(600.0f, {}, std::vector<AwardBoxType>(600, AwardBoxType::score));
    StartLevel();
    h.Frame();
    const engine::Vector3 m = maker().transform().position();
    // The ranges below are compared with world coordinates without subtracting m, so the maker has
    // to stand at the origin in x and z.
    ASSERT_FLOAT_EQ(m.x, 0.0f);
    ASSERT_FLOAT_EQ(m.z, 0.0f);
    std::set<int> seen;
    // Direct calls bypass the timer; 600 boxes give 1200 coordinates to cover 30 possible values.
    for (int i = 0; i < 600; ++i) maker().MackAwardInCurrentStruct();
    ASSERT_EQ(maker().madeBoxes().size(), 600u);
    for (engine::GameObject* box : maker().madeBoxes()) {
        const engine::Vector3 p = box->transform().position();
        EXPECT_EQ(box->transform().parent(), &maker().transform());
        EXPECT_FLOAT_EQ(p.y, m.y);
        for (float c : {p.x, p.z}) {
            const int v = static_cast<int>(c);
            // The cast drops any fraction, so equality holds only for whole numbers.
            ASSERT_EQ(static_cast<float>(v), c);
            const bool far = (v >= -20 && v <= -10) || (v >= 10 && v <= 19);
            // Close to the maker only even values pass, as doubling gives: 4 becomes 8. Odd values
            // from -9 to 9 fail both tests, while 18 meets both.
            const bool doubled = v > -20 && v < 20 && v % 2 == 0;
            ASSERT_TRUE(far || doubled) << v;
            seen.insert(v);
        }
    }
    // Every value of the set shows up: -20..-10, 10..19 and the even values from -8 to 8.
    EXPECT_EQ(seen.size(), 11u + 10u + 9u);
    maker().MackAwardInCurrentStruct();
    EXPECT_EQ(maker().madeBoxes().size(), 600u);  // the list is used up
}

TEST_F(AwardTest, BoxesFallAndSpinUntilCollected) {
    StartLevel();
    h.Frame();
    Award& box = MakeBox(AwardBoxType::score, {5, 20, 5});
    h.Seconds(2.0);
    // 20 down to 14 in 2 s is a fall of 3 units per second, and 30 degrees in the same time is a
    // spin of 15 per second.
    EXPECT_NEAR(box.transform().position().y, 14.0f, 0.06f);
    EXPECT_NEAR(box.transform().eulerAngles().y, 30.0f, 0.3f);
}

TEST_F(AwardTest, ATimeBoxAddsFiveSecondsButNeverMoreThanTheLevelsTime) {
    level = Level(60.0f, {});
    StartLevel();
    h.Frame();
    struct Case {
        const char* left;
        const char* expected;
    };
    // With a 60 s level, 58 + 5 = 63 is cut to 60, 50 becomes 55 untouched, and 55 lands exactly
    // on the limit.
    for (const Case& c : {Case{"58", "60"}, Case{"50", "55"}, Case{"55", "60"}}) {
        Award& box = MakeBox(AwardBoxType::time, {5, 20, 5});
        // No frame is stepped between this write and the read below, so the level's own clock
        // cannot alter the value.
        LocalDB::CurrentTime(c.left);
        box.DestroyAward();
        EXPECT_EQ(LocalDB::CurrentTime(), c.expected) << c.left;
        EXPECT_FALSE(box.gameObject().activeSelf());
    }
    EXPECT_EQ(h.log().Count("AudioPlayer.PlayThisSound: 4"), 3);

    // Unreadable stored time: nothing is written.
    Award& box = MakeBox(AwardBoxType::time, {5, 20, 5});
    LocalDB::CurrentTime("soon");
    box.DestroyAward();
    EXPECT_EQ(LocalDB::CurrentTime(), "soon");
}

TEST_F(AwardTest, AScoreBoxHitByAStoneAddsFivePointsOnceAndIsGone) {
    StartLevel();
    h.Frame();
    std::vector<std::string> announced;
    // The listener is attached before "12" is stored, so the lone "17" expected below also shows
    // that a plain score write announces nothing.
    LocalDB::OnUIChanged.Add(this, [&announced](UIType, const std::string& value) { announced.push_back(value); });
    LocalDB::CurrentLevelScore("12");
    Award& box = MakeBox(AwardBoxType::score, {0, 5, 10});
    Projectile("Explosion", {0, 5, 10}).GetComponent<engine::SphereCollider>()->isTrigger = true;
    h.Seconds(0.05);
    EXPECT_TRUE(box.gameObject().activeSelf());  // only a stone collects a box
    // The box has been falling meanwhile, so the stones are placed where it is now, not where it
    // was made.
    Projectile("stone", box.transform().position());
    Projectile("stone", box.transform().position());  // two stones at once still give once
    h.Seconds(0.05);
    // The callback holds a reference to the local vector, so it has to be detached before this
    // test returns.
    LocalDB::OnUIChanged.Remove(this);
    EXPECT_FALSE(box.gameObject().activeSelf());
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "17");
    EXPECT_THAT(announced, ::testing::ElementsAre("17"));
    EXPECT_EQ(h.log().Count("AudioPlayer.PlayThisSound: 4"), 1);
    // Inactive, it is out of the rays' reach.
    const auto hit = engine::Physics::Raycast({0, 0, 0}, box.transform().position(), 100.0f, engine::LayerMask::Everything);
    EXPECT_TRUE(!hit || &hit->gameObject() != &box.gameObject());
}

TEST_F(AwardTest, AnExplosionBoxSetsOffAnExplosionWhereItWas) {
    StartLevel();
    h.Frame();
    Award& box = MakeBox(AwardBoxType::explode, {3, 12, -4});
    const engine::Vector3 at = box.transform().position();
    box.DestroyAward();
    engine::GameObject* blast = nullptr;
    for (engine::Transform* t : ParticleRunner::Instanse->AllExplosions->transform().children()) {
        if (t->gameObject().activeSelf()) blast = &t->gameObject();
    }
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), at);
    const auto& lines = h.log().Lines();
    std::vector<std::string> sounds;
    for (const auto& line : lines) {
        // The prefix is 27 characters long, so substr(27) leaves just the sound number.
        if (line.text.rfind("AudioPlayer.PlayThisSound: ", 0) == 0) sounds.push_back(line.text.substr(27));
    }
    // Order counts: the pickup sound 4, shared with the other rewards, comes before the
    // explosion's 1.
    EXPECT_THAT(sounds, ::testing::ElementsAre("4", "1"));
}
