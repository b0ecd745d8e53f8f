// Seagulls: start points, circling, and the two hits.
#include <gmock/gmock.h>

#include <cmath>

#include "birds_fixture.h"

using namespace birds_test;

namespace {

// Follows one gull, set up by hand, from its start point through circling to its two ways out.
// SetInfo must come first: it draws a new pivot, puts the gull there and activates it. The first
// hit, by stone or by Die, starts the flight; another Die during it counts a kill, while reaching
// the far point removes the gull without one.
struct SeeGullTest : BirdsSceneTest {
    void SetUp() override {
        BirdsSceneTest::SetUp();
        StartLevel();
        h.Frame();
    }
};

}  // namespace

TEST_F(SeeGullTest, StartPointsShareTheSignOfXAndZ) {
    SeeGull& gull = *gulls()[0];
    bool seenPositive = false;
    bool seenNegative = false;
    for (int i = 0; i < 2000; ++i) {
        gull.SetInfo(4, 100);
        const engine::Vector3 p = gull.transform().position();
        // Comparing the two signs is enough, as the next checks keep both coordinates at least 5
        // away from zero.
        ASSERT_EQ(p.x > 0, p.z > 0);
        ASSERT_GE(std::abs(p.x), 5.0f);
        ASSERT_LE(std::abs(p.x), 14.0f);
        ASSERT_GE(std::abs(p.z), 5.0f);
        ASSERT_LE(std::abs(p.z), 14.0f);
        ASSERT_GE(p.y, 8.0f);
        ASSERT_LE(p.y, 14.0f);
        ASSERT_EQ(p, gull.RotatePivot);
        seenPositive = seenPositive || p.x > 0;
        seenNegative = seenNegative || p.x < 0;
    }
    EXPECT_TRUE(seenPositive && seenNegative);
    EXPECT_TRUE(gull.gameObject().activeSelf());
}

TEST_F(SeeGullTest, AnUnhurtSeagullCirclesOnARadiusOfAboutElevenAndAHalf) {
    SeeGull& gull = *gulls()[0];
    gull.SetInfo(4, 100);
    // 20 degrees per second: one round in 18 s. The centre is the mean of one round's points.
    std::vector<engine::Vector3> round;
    for (int i = 0; i < 18 * 60; ++i) {
        h.Frame();
        round.push_back(gull.transform().position());
    }
    engine::Vector3 centre{0, 0, 0};
    for (const auto& p : round) centre += p / static_cast<float>(round.size());
    for (const auto& p : round) {
        // The radius is speed over turning rate: 4 / (20 * pi / 180) = 11.46, the same as 180 / (5
        // * pi).
        ASSERT_NEAR(engine::vec::Distance(p, centre), 180.0f / (5.0f * 3.14159265f), 0.1f);
        ASSERT_NEAR(p.y, gull.RotatePivot.y, 1e-3f);
    }
    h.Seconds(60.0);
    EXPECT_TRUE(gull.gameObject().activeSelf());  // it circles on until the level ends
}

TEST_F(SeeGullTest, TheFirstHitMakesItFleeAndTheSecondKillsIt) {
    SeeGull& gull = *gulls()[0];
    gull.SetInfo(4, 100);
    h.Frames(30);
    engine::GameObject& stone = Projectile("stone", gull.transform().position());
    h.Seconds(0.05);
    EXPECT_EQ(gull.health, 45);
    EXPECT_FLOAT_EQ(gull.speed, 4.8f);
    EXPECT_TRUE(gull.gameObject().activeSelf());
    EXPECT_EQ(LocalDB::KilledSeeGull(), "0");
    // Left in place, the stone could be touched again and deal the second hit before Die does.
    engine::Destroy(&stone);

    h.Seconds(2.0);
    gull.Die();  // a shot during the flight
    EXPECT_FALSE(gull.gameObject().activeSelf());
    EXPECT_EQ(LocalDB::KilledSeeGull(), "1");
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "15");
    EXPECT_FLOAT_EQ(gull.speed, 4.8f);  // no second flight
}

TEST_F(SeeGullTest, AFleeingSeagullLeavesAtItsFarPoint) {
    SeeGull& gull = *gulls()[0];
    gull.SetInfo(4, 100);
    h.Frames(30);
    // Read before Die, because the far point follows from the heading at the moment of the hit and
    // later frames may turn the gull. A right of (1, 0, 0) gives (110, 15, 0).
    const engine::Vector3 right = gull.transform().right();
    const engine::Vector3 far{110.0f * right.x, 15.0f, 110.0f * right.z};
    gull.Die();
    double waited = 0.0;
    // At 4.8 units a second, 110 units take about 23 s; the limit of 120 s turns a gull that does
    // not arrive into a failure instead of an endless loop.
    while (gull.gameObject().activeSelf() && waited < 120.0) {
        h.Frame();
        waited += h.kFrame;
    }
    EXPECT_FALSE(gull.gameObject().activeSelf());
    EXPECT_LT(engine::vec::Distance(gull.transform().position(), far), 2.0f);
    EXPECT_EQ(LocalDB::KilledSeeGull(), "0");  // it got away
}
