// Pigeons and crows: their target boxes, the arrival rule, capture, carry, release, the return to
// their pool, and what kills them.
#include <gmock/gmock.h>

#include "birds_fixture.h"
#include "platform/anim/animator.h"
#include "platform/math/rotation.h"
#include "platform/physics/physics.h"

using namespace birds_test;

namespace {

struct FlockBirdTest : BirdsSceneTest {
    void SetUp() override {
        BirdsSceneTest::SetUp();
        StartLevel();
        h.Frame();
    }
};

struct Box {
    float minXZ, maxXZ, minY, maxY;
};

template <class Bird>
void ExpectTargetsInside(Bird& bird, const Box& box, const char* what) {
    float lowY = 1e9f;
    float highY = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const engine::Vector3 t = bird.ReturnNewTarget();
        ASSERT_GE(t.x, box.minXZ) << what;
        ASSERT_LE(t.x, box.maxXZ) << what;
        ASSERT_GE(t.z, box.minXZ) << what;
        ASSERT_LE(t.z, box.maxXZ) << what;
        ASSERT_GE(t.y, box.minY) << what;
        ASSERT_LE(t.y, box.maxY) << what;
        lowY = std::min(lowY, t.y);
        highY = std::max(highY, t.y);
    }
    // The whole box is used, not a part of it.
    EXPECT_LT(lowY, box.minY * 0.9f) << what;
    EXPECT_GT(highY, box.maxY * 0.9f) << what;
}

}  // namespace

TEST_F(FlockBirdTest, TargetsFillTheSpawnersBoxesAndTheSmallerReleaseBox) {
    Pigeon& pigeon = *pigeons()[0];
    Crow& crow = *crows()[0];
    pigeon.SetInfo(3, 100, -25, 25);
    crow.SetInfo(4, 100, -30, 30);
    ExpectTargetsInside(pigeon, {-25, 25, -12.5f, 12.5f}, "pigeon");
    ExpectTargetsInside(crow, {-30, 30, -30, 30}, "crow");
    EXPECT_EQ(pigeon.speed, 3.0f);
    EXPECT_EQ(crow.speed, 4.0f);

    pigeon.SaveCatchedPigeon();
    crow.SaveCatchedPigeon();
    ExpectTargetsInside(pigeon, {-15, 15, -7.5f, 7.5f}, "released pigeon");
    ExpectTargetsInside(crow, {-15, 15, -15, 15}, "released crow");
    EXPECT_EQ(pigeon.speed, 4.0f);
    EXPECT_EQ(pigeon.health, 100.0f);
}

TEST_F(FlockBirdTest, AFreshMemberWaitsAtTheOriginOnlyUntilItsFirstFrame) {
    Pigeon& pigeon = *pigeons()[0];
    pigeon.SetInfo(3, 100, -25, 25);
    // Placed with the offsets it had before (0): the origin, moved by one step of flight at most.
    EXPECT_LT(engine::vec::Magnitude(pigeon.transform().position()), 0.1f);
    h.Frame();
    EXPECT_GT(engine::vec::Magnitude(pigeon.transform().position()), 0.1f);
    EXPECT_EQ(pigeon.pigState, PigeonState::fly);
    EXPECT_FALSE(pigeon.Wanted);
}

TEST_F(FlockBirdTest, ABirdTakesANewTargetRightAfterComingWithinFifteenUnits) {
    Crow& crow = *crows()[0];
    crow.SetInfo(4, 100, -30, 30);
    h.Frames(3);
    // Each frame's step measures the distance to its target before moving; the next frame
    // takes a new target exactly when that distance was 15 or less.
    engine::Vector3 before = crow.transform().position();
    h.Frame();
    float measured = engine::vec::Distance(before, crow.CurrentTarget);
    before = crow.transform().position();
    engine::Vector3 target = crow.CurrentTarget;
    int arrivals = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        h.Frame();
        const bool changed = crow.CurrentTarget != target;
        ASSERT_EQ(changed, measured <= 15.0f) << "frame " << frame << ", measured " << measured;
        arrivals += changed ? 1 : 0;
        measured = engine::vec::Distance(before, crow.CurrentTarget);
        before = crow.transform().position();
        target = crow.CurrentTarget;
    }
    EXPECT_GT(arrivals, 5);
}

TEST_F(FlockBirdTest, CaughtBirdsAreCarriedThenReleasedOrReturnedAsTheLastMember) {
    std::vector<Pigeon*> pool = pigeons();
    Pigeon& prey = *pool[0];
    prey.SetInfo(3, 100, -25, 25);
    pool[1]->SetInfo(3, 100, -25, 25);
    h.Frames(10);
    engine::GameObject& eagleObject = eagles()[0]->gameObject();
    eagleObject.transform().SetPosition(prey.transform().position() + engine::Vector3(0, 0.5f, 0));

    const engine::Vector3 caughtAt = prey.transform().position();
    prey.CatchedByEagle(eagleObject.transform());
    EXPECT_EQ(prey.pigState, PigeonState::catched);
    EXPECT_TRUE(prey.animator->GetBool("catch"));
    EXPECT_EQ(prey.transform().parent(), &eagleObject.transform());
    EXPECT_NEAR(engine::vec::Distance(prey.transform().position(), caughtAt), 0.0f, 1e-4f);
    // Out of its pool while carried: neither counted nor picked.
    EXPECT_EQ(BirdsManager::NumberOfActiveChileds(manager().AllPigeonParents), 1);

    // Carried: it goes where the eagle goes, and flies no more by itself.
    eagleObject.transform().SetPosition(eagleObject.transform().position() + engine::Vector3(10, 0, 0));
    h.Frames(30);
    EXPECT_NEAR(prey.transform().position().x, caughtAt.x + 10.0f, 1e-3f);

    // Released: the last member of its pool again, flying in the smaller box.
    prey.SaveCatchedPigeon();
    EXPECT_EQ(prey.transform().parent(), &manager().AllPigeonParents->transform());
    EXPECT_EQ(prey.transform().GetSiblingIndex(), manager().AllPigeonParents->transform().childCount() - 1);
    EXPECT_FALSE(prey.animator->GetBool("catch"));
    EXPECT_EQ(prey.pigState, PigeonState::fly);
    EXPECT_EQ(prey.MaxDistansOffset, 15.0f);

    // Caught again and dropped into the pool: inactive, last, state kept, picked after the rest.
    prey.CatchedByEagle(eagleObject.transform());
    prey.ResetParent();
    EXPECT_FALSE(prey.gameObject().activeSelf());
    EXPECT_EQ(prey.pigState, PigeonState::catched);
    EXPECT_EQ(prey.transform().GetSiblingIndex(), manager().AllPigeonParents->transform().childCount() - 1);
    EXPECT_EQ(manager().ReturnAnPigon(), &pool[2]->gameObject());
}

TEST_F(FlockBirdTest, AReleasedBirdKeepsASingleFlight) {
    Pigeon& pigeon = *pigeons()[0];
    pigeon.SetInfo(3, 100, -25, 25);
    h.Frames(30);
    // Let go by an eagle that was only chasing it: set up again while flying.
    pigeon.SaveCatchedPigeon();
    const engine::Vector3 start = pigeon.transform().position();
    h.Seconds(1.0);
    const float flown = engine::vec::Distance(start, pigeon.transform().position());
    EXPECT_LE(flown, 4.0f + 0.1f);  // at most its speed of 4 in one second
    EXPECT_GT(flown, 2.0f);
}

TEST_F(FlockBirdTest, StonesAndExplosionsKillFlyingBirdsOnly) {
    Pigeon& flying = *pigeons()[0];
    Pigeon& carried = *pigeons()[1];
    Crow& crow = *crows()[0];
    flying.SetInfo(3, 100, -25, 25);
    carried.SetInfo(3, 100, -25, 25);
    crow.SetInfo(4, 100, -30, 30);
    h.Frames(5);
    carried.CatchedByEagle(eagles()[0]->transform());

    engine::GameObject& stone = Projectile("stone", flying.transform().position());
    engine::GameObject& otherStone = Projectile("stone", carried.transform().position());
    engine::GameObject& leaf = Projectile("leaf", crow.transform().position());
    h.Seconds(0.05);
    EXPECT_EQ(flying.pigState, PigeonState::dead);
    EXPECT_FALSE(flying.gameObject().activeSelf());
    EXPECT_EQ(carried.pigState, PigeonState::catched);  // a stone does nothing to a carried bird
    EXPECT_TRUE(crow.gameObject().activeSelf());         // nor does anything but a stone or explosion
    EXPECT_EQ(LocalDB::KilledPigeon(), "1");
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "5");

    // A shot kills in any state, also a carried bird, which stays under the eagle.
    carried.Die();
    EXPECT_EQ(LocalDB::KilledPigeon(), "2");
    EXPECT_EQ(carried.transform().parent(), &eagles()[0]->transform());
    EXPECT_FALSE(carried.gameObject().activeSelf());

    engine::Destroy(&stone);
    engine::Destroy(&otherStone);
    leaf.SetTag("Explosion");
    leaf.transform().SetPosition(crow.transform().position());
    leaf.SetActive(false);
    leaf.SetActive(true);
    h.Seconds(0.05);
    EXPECT_EQ(crow.crowState, CrowState::dead);
    EXPECT_EQ(LocalDB::KilledCrow(), "1");
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "20");
}

TEST_F(FlockBirdTest, ABirdTakenOutOfFlightStopsAndStartsNoFlightByItself) {
    Crow& crow = *crows()[0];
    crow.SetInfo(4, 100, -30, 30);
    h.Frames(5);
    crow.crowState = CrowState::catched;
    h.Frame();
    const engine::Vector3 at = crow.transform().position();
    crow.crowState = CrowState::fly;  // the state alone starts nothing
    h.Seconds(1.0);
    EXPECT_EQ(crow.transform().position(), at);
}

TEST_F(FlockBirdTest, ACrowsCaptureIsLoggedWithTheEaglesName) {
    Crow& crow = *crows()[0];
    crow.SetInfo(4, 100, -30, 30);
    crow.CatchedByEagle(eagles()[2]->transform());
    EXPECT_TRUE(h.log().Contains("Eagle 2"));
}

TEST_F(FlockBirdTest, TheFirearmsRayFindsBirdsByTheirTagsAndLooksThroughExplosions) {
    Pigeon& pigeon = *pigeons()[0];
    pigeon.SetInfo(3, 100, -25, 25);
    h.Frame();
    pigeon.transform().SetPosition({0, 0, 30});
    SeeGull& gull = *gulls()[0];
    gull.SetInfo(4, 100);
    gull.transform().SetPosition({0, 0, 50});
    ParticleRunner::Instanse->RunExplosionParticle({0, 0, 15});  // between the player and the birds
    const std::uint32_t mask = engine::LayerMask::Of(content.birds.birdLayer) | engine::LayerMask::Of(content.birds.awardLayer);
    const auto hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1000.0f, mask);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->gameObject().CompareTag("pigeon"));
    EXPECT_EQ(hit->gameObject().GetComponent<Pigeon>(), &pigeon);
    pigeon.Die();
    const auto next = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1000.0f, mask);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->gameObject().CompareTag("SeeGull"));
}
