// Feather bursts and explosions: pooled effects that switch themselves off, and the explosion's
// half second of killing reach.
#include <gmock/gmock.h>

#include "birds/deactive_by_delay.h"
#include "birds_fixture.h"

using namespace birds_test;

namespace {

// Asks the running level's ParticleRunner for bursts and explosions at chosen points, lets
// simulated time pass, and reads the outcome from pool counts, bird states and the totals in
// LocalDB. SetUp starts the level and runs a frame before a test touches a pool. FlyingAt then
// puts birds in or out of an explosion's way; each call runs a frame, so birds placed earlier
// drift on a little.
struct EffectsTest : BirdsSceneTest {
    void SetUp() override {
        BirdsSceneTest::SetUp();
        StartLevel();
        h.Frame();
    }
    static int Playing(engine::GameObject* pool) { return BirdsManager::NumberOfActiveChileds(pool); }
    engine::GameObject* feathers() { return ParticleRunner::Instanse->AllFeatherParent; }
    engine::GameObject* explosions() { return ParticleRunner::Instanse->AllExplosions; }

    // A bird set up and flying, placed at a point after its first frame's own move.
    template <class Bird>
    Bird& FlyingAt(Bird& bird, const engine::Vector3& at, float offset) {
        bird.SetInfo(3, 100, -offset, offset);
        h.Frame();
        // The placement has to follow the frame: a freshly set up bird is moved from the origin
        // into its box on its first frame, which would overwrite a position given earlier.
        bird.transform().SetPosition(at);
        return bird;
    }
};

}  // namespace

TEST_F(EffectsTest, FeatherBurstsPlayFromTheirPoolAndSkipWhenAllArePlaying) {
    const int size = feathers()->transform().childCount();
    ASSERT_GT(size, 0);
    // Three requests more than there are members. Each has its own z, so member 0 still standing
    // at z = 0 shows that the extra requests did not restart a playing burst.
    for (int i = 0; i < size + 3; ++i) ParticleRunner::Instanse->RunFeatherParticle({1, 2, static_cast<float>(i)});
    EXPECT_EQ(Playing(feathers()), size);
    EXPECT_EQ(h.log().CountAt(engine::LogLevel::Error), 0);
    EXPECT_EQ(feathers()->transform().GetChild(0)->position(), engine::Vector3(1, 2, 0));
    h.Seconds(content.birds.featherTime + 0.05);
    EXPECT_EQ(Playing(feathers()), 0);  // back in the pool
    ParticleRunner::Instanse->RunFeatherParticle({0, 0, 0});
    EXPECT_EQ(Playing(feathers()), 1);
}

TEST_F(EffectsTest, AnExplosionKillsEveryFlyingPigeonAndCrowInsideItOnce) {
    const engine::Vector3 centre{0, 5, 20};
    std::vector<Pigeon*> p = pigeons();
    std::vector<Crow*> c = crows();
    FlyingAt(*p[0], centre + engine::Vector3(1, 0, 0), 25);
    FlyingAt(*p[1], centre + engine::Vector3(0, 3, 0), 25);
    FlyingAt(*p[2], centre + engine::Vector3(-4, 0, 2), 25);
    FlyingAt(*c[0], centre + engine::Vector3(0, 0, -3), 30);
    FlyingAt(*c[1], centre + engine::Vector3(2, -2, 2), 30);
    Pigeon& carried = FlyingAt(*p[3], centre, 25);
    carried.CatchedByEagle(eagles()[0]->transform());
    Pigeon& outside = FlyingAt(*p[4], centre + engine::Vector3(0, 0, 20), 25);

    // The pigeons stand 1, 3 and about 4.5 from the centre, the crows 3 and about 3.5, the outside
    // pigeon 20.
    ParticleRunner::Instanse->RunExplosionParticle(centre);
    h.Seconds(0.1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i]->pigState, PigeonState::dead) << i;
    EXPECT_EQ(c[0]->crowState, CrowState::dead);
    EXPECT_EQ(c[1]->crowState, CrowState::dead);
    EXPECT_EQ(carried.pigState, PigeonState::catched);
    EXPECT_EQ(outside.pigState, PigeonState::fly);
    h.Seconds(0.2);
    EXPECT_EQ(LocalDB::KilledPigeon(), "3");
    EXPECT_EQ(LocalDB::KilledCrow(), "2");
    // 3 pigeons at 5 and 2 crows at 10 make 35. The reach stayed live during the extra 0.2 s, so a
    // bird counted twice would show here.
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "35");
}

TEST_F(EffectsTest, AnExplosionsReachLastsItsFirstHalfSecondOnly) {
    const engine::Vector3 centre{0, 5, 20};
    ParticleRunner::Instanse->RunExplosionParticle(centre);
    engine::GameObject& blast = explosions()->transform().GetChild(0)->gameObject();
    auto* reach = blast.GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(blast.activeSelf());
    EXPECT_TRUE(reach->enabled());

    h.Seconds(0.3);
    Pigeon& early = FlyingAt(*pigeons()[0], centre, 25);
    h.Seconds(0.1);
    EXPECT_EQ(early.pigState, PigeonState::dead);  // entering while it is live
    // 0.3 + 0.1 + 0.15 s and FlyingAt's one frame make about 0.57 s, just past the half second.
    // The collider is off by then while the object plays on.
    h.Seconds(0.15);
    EXPECT_FALSE(reach->enabled());
    Pigeon& late = FlyingAt(*pigeons()[1], centre, 25);
    h.Seconds(0.1);
    EXPECT_EQ(late.pigState, PigeonState::fly);  // too late
    EXPECT_TRUE(blast.activeSelf());
    h.Seconds(content.birds.explosionTime);
    EXPECT_FALSE(blast.activeSelf());

    // Used again, the explosion is live again for its first half second.
    ParticleRunner::Instanse->RunExplosionParticle(late.transform().position());
    h.Seconds(0.05);
    EXPECT_EQ(late.pigState, PigeonState::dead);
}
