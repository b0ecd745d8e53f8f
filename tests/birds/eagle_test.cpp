// Eagles: start points, the hunt and carry, the three-hit rule, and eagles without prey.
#include <gmock/gmock.h>

#include <map>

#include "birds_fixture.h"
#include "platform/anim/animator.h"

using namespace birds_test;

namespace {

struct EagleTest : BirdsSceneTest {
    void SetUp() override {
        BirdsSceneTest::SetUp();
        StartLevel();
        h.Frame();
    }

    // Steps frames until the condition holds or the game-time limit passes.
    template <class Condition>
    bool RunUntil(Condition done, double limit) {
        const double end = engine::Time::time() + limit;
        while (!done()) {
            if (engine::Time::time() > end) return false;
            h.Frame();
        }
        return true;
    }
};

}  // namespace

TEST_F(EagleTest, StartPointsKeepOutOfTheBandAroundThePlayer) {
    Eagle& eagle = *eagles()[0];
    std::map<int, int> xs;
    for (int i = 0; i < 4000; ++i) {
        const engine::Vector3 p = eagle.ReturnNewTarget();
        for (float c : {p.x, p.z}) {
            ASSERT_FALSE(c > -25.0f && c < 25.0f) << c;
            ASSERT_GE(c, -50.0f);
            ASSERT_LT(c, 50.0f);
        }
        ASSERT_GE(p.y, 10.0f);
        ASSERT_LT(p.y, 20.0f);
        ++xs[static_cast<int>(p.x)];
    }
    // 25 takes the draws 0 to 25, -25 the draws -25 to -1: the two most frequent values.
    int most = 0;
    for (const auto& [value, count] : xs) {
        if (value != 25 && value != -25) most = std::max(most, count);
    }
    EXPECT_GT(xs[25], 10 * most);
    EXPECT_GT(xs[-25], 10 * most);
}

TEST_F(EagleTest, AnEagleCatchesItsPreyCarriesItOffAndDropsItIntoItsPool) {
    Pigeon& prey = *pigeons()[0];
    prey.SetInfo(3, 100, -25, 25);
    h.Frames(2);
    Eagle& eagle = *eagles()[0];
    eagle.EagleSetInfo(6, &prey.transform());
    EXPECT_EQ(eagle.health, 150);
    EXPECT_EQ(eagle.CurrentTarget, &prey.transform());

    bool glided = false;
    // The facing the eagle has when its routine finds the prey within reach: last frame's.
    engine::Vector3 ahead = eagle.transform().forward();
    ASSERT_TRUE(RunUntil([&] {
        glided = glided || eagle.animator->GetBool("Glide");
        if (prey.pigState == PigeonState::catched) return true;
        ahead = eagle.transform().forward();
        return false;
    }, 120.0));
    EXPECT_TRUE(glided);                               // it glided in for the catch
    EXPECT_FALSE(eagle.animator->GetBool("Glide"));   // and stops gliding once it has caught
    EXPECT_TRUE(eagle.IsCarrying());
    EXPECT_TRUE(prey.animator->GetBool("catch"));
    // The far point lies along the eagle's facing at the catch, measured from the origin.
    const engine::Vector3 far{110.0f * ahead.x, 15.0f, 110.0f * ahead.z};

    ASSERT_TRUE(RunUntil([&] { return !eagle.gameObject().activeSelf(); }, 120.0));
    // It left at its far point, with the prey dropped into its pool.
    EXPECT_LT(engine::vec::Distance(eagle.transform().position(), far), 1.0f + 6.0f / 60.0f + 0.2f);
    EXPECT_FALSE(prey.gameObject().activeSelf());
    EXPECT_EQ(prey.transform().parent(), &manager().AllPigeonParents->transform());
    EXPECT_EQ(prey.transform().GetSiblingIndex(), manager().AllPigeonParents->transform().childCount() - 1);
    EXPECT_EQ(LocalDB::KilledEagles(), "0");
}

TEST_F(EagleTest, ThreeHitsKillTwoMakeItLetGoAndFleeFaster) {
    Crow& prey = *crows()[0];
    prey.SetInfo(4, 100, -30, 30);
    h.Frames(2);
    Eagle& eagle = *eagles()[0];
    eagle.EagleSetInfo(8, &prey.transform());
    h.Frames(30);
    prey.crowState = CrowState::fly;
    prey.Wanted = true;

    eagle.Die();
    EXPECT_EQ(eagle.health, 95);
    EXPECT_FLOAT_EQ(eagle.speed, 8.0f * 1.2f);
    // The prey, still only chased, is set up afresh in the release box and flies on.
    EXPECT_FALSE(prey.Wanted);
    EXPECT_EQ(prey.speed, 4.0f);
    EXPECT_EQ(prey.MaxDistansOffset, 15.0f);
    h.Frames(10);

    eagle.Die();
    EXPECT_EQ(eagle.health, 40);
    EXPECT_FLOAT_EQ(eagle.speed, 8.0f * 1.44f);
    EXPECT_TRUE(eagle.gameObject().activeSelf());
    EXPECT_EQ(LocalDB::KilledEagles(), "0");

    eagle.Die();
    EXPECT_FALSE(eagle.gameObject().activeSelf());
    EXPECT_EQ(LocalDB::KilledEagles(), "1");
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "20");
    h.Seconds(1.0);
    EXPECT_EQ(LocalDB::KilledEagles(), "1");  // counted once
}

TEST_F(EagleTest, StonesAndExplosionsEachCountAsOneHitInAnyPhase) {
    Eagle& eagle = *eagles()[0];
    eagle.EagleSetInfo(8, nullptr);
    h.Frames(2);
    Projectile("stone", eagle.transform().position());
    h.Seconds(0.05);
    EXPECT_EQ(eagle.health, 95);
    engine::GameObject& blast = Projectile("Explosion", eagle.transform().position());
    blast.GetComponent<engine::SphereCollider>()->isTrigger = true;
    h.Seconds(0.05);
    EXPECT_EQ(eagle.health, 40);
}

TEST_F(EagleTest, AKilledEagleLeavesNoCarriedPreyBehind) {
    Pigeon& prey = *pigeons()[0];
    prey.SetInfo(3, 100, -25, 25);
    h.Frames(2);
    Eagle& eagle = *eagles()[0];
    eagle.EagleSetInfo(6, &prey.transform());
    ASSERT_TRUE(RunUntil([&] { return eagle.IsCarrying(); }, 120.0));
    eagle.health = 10;
    eagle.Die();
    EXPECT_FALSE(eagle.gameObject().activeSelf());
    // The prey is back in its pool, free for the spawner, not hidden under the dead eagle.
    EXPECT_EQ(prey.transform().parent(), &manager().AllPigeonParents->transform());
    EXPECT_FALSE(prey.gameObject().activeSelf());
    EXPECT_EQ(LocalDB::KilledEagles(), "1");
    EXPECT_EQ(LocalDB::KilledPigeon(), "0");

    // Released again, the eagle carries nothing from before.
    eagle.EagleSetInfo(8, nullptr);
    EXPECT_EQ(eagle.transform().childCount(), 0);
}

TEST_F(EagleTest, WithoutPreyAnEagleFliesToAPointHighAboveThePlayer) {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({3, 1, -2});
    Eagle& eagle = *eagles()[0];
    eagle.EagleSetInfo(8, nullptr);
    ASSERT_NE(eagle.marker(), nullptr);
    EXPECT_EQ(eagle.CurrentTarget, &eagle.marker()->transform());
    const engine::Vector3 m = eagle.marker()->transform().position() - player->transform().position();
    EXPECT_GE(m.x, -10.0f);
    EXPECT_LT(m.x, 10.0f);
    EXPECT_GE(m.y, 20.0f);
    EXPECT_LT(m.y, 30.0f);
    EXPECT_GE(m.z, -10.0f);
    EXPECT_LT(m.z, 10.0f);

    bool glided = false;
    float closest = 1e9f;
    ASSERT_TRUE(RunUntil([&] {
        glided = glided || eagle.animator->GetBool("Glide");
        closest = std::min(closest, engine::vec::Distance(eagle.transform().position(), eagle.marker()->transform().position()));
        return !eagle.gameObject().activeSelf();
    }, 300.0));
    EXPECT_TRUE(glided);
    EXPECT_LT(closest, 1.0f);
    EXPECT_EQ(eagle.transform().childCount(), 0);  // a marker catches nothing
    // The marker stays in the scene and is reused by the next release.
    engine::GameObject* marker = eagle.marker();
    eagle.EagleSetInfo(8, nullptr);
    EXPECT_EQ(eagle.marker(), marker);
}
