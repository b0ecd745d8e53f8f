// The slingshot: the half-second rule, draw, release, the throw at "throwEnd", the stone's flight
// and retirement, the empty pool, and stones that must go back to the pool on a weapon change.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using engine::Vector3;

namespace {

struct SlingshotScene : WeaponScene {
    explicit SlingshotScene(int stones = 3) : WeaponScene(stones) { Frame(); }
    TirKaman& t() { return *slingshot; }
    bool InPool(const stone& s) const { return s.transform().parent() == &pool->transform(); }
    // Past the half second after the slingshot's last reset, draw or release.
    void WaitToDraw() { Seconds(TirKaman::kRedrawDelay + 0.02); }
};

}  // namespace

TEST(TirKaman, APressWithinHalfASecondOfTheSlingshotShowingDoesNothing) {
    SlingshotScene s;
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
    s.Seconds(0.4);
    s.t().Ready();
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
    EXPECT_EQ(s.t().CurrentStone, nullptr);
    s.Seconds(0.12);
    s.t().Ready();
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
}

TEST(TirKaman, DrawPutsTheFirstFreeStoneInThePouchHeldStill) {
    SlingshotScene s;
    s.stones[0]->gameObject().SetActive(true);  // in use elsewhere
    s.WaitToDraw();
    s.t().Ready();
    ASSERT_EQ(s.t().CurrentStone, s.stones[1]);
    stone& drawn = *s.stones[1];
    EXPECT_TRUE(drawn.gameObject().activeSelf());
    EXPECT_EQ(drawn.transform().parent(), &s.t().StonePos->transform());
    EXPECT_NEAR(engine::vec::Distance(drawn.transform().position(), s.t().StonePos->transform().position()), 0.0f, 1e-5f);
    EXPECT_TRUE(drawn.rg->isKinematic());
    EXPECT_FALSE(drawn.rotate);
    EXPECT_EQ(drawn.parent, s.pool);
    EXPECT_TRUE(s.t().KamanAnimator->GetBool("ready"));
    // Held: the pouch moves and the stone with it, over frames of physics.
    s.camera->transform().SetPosition({3, 0, 0});
    s.Frames(10);
    EXPECT_NEAR(engine::vec::Distance(drawn.transform().position(), s.t().StonePos->transform().position()), 0.0f, 1e-4f);
    // A second press while drawn does nothing.
    s.t().Ready();
    EXPECT_EQ(s.t().CurrentStone, &drawn);
}

TEST(TirKaman, ReleasePlaysTheThrowAndThrowEndLaunchesTheStoneWithOneStepOfForce) {
    SlingshotScene s;
    s.WaitToDraw();
    s.t().Ready();
    stone& drawn = *s.t().CurrentStone;
    s.Frames(3);
    s.t().Shot();
    EXPECT_EQ(s.t().myState, TirKaman::state::throwing);
    EXPECT_FALSE(s.t().KamanAnimator->GetBool("ready"));
    EXPECT_EQ(s.Sounds(TirKaman::kReleaseSound), 1);
    EXPECT_TRUE(drawn.rg->isKinematic());

    // The animation reaches its end and raises "throwEnd".
    int frames = 0;
    while (s.t().myState == TirKaman::state::throwing && frames < 60) {
        s.Frame();
        ++frames;
    }
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
    EXPECT_NEAR(frames, WeaponScene::kThrowTime * 60.0f, 2.0f);
    EXPECT_FALSE(drawn.rg->isKinematic());
    EXPECT_TRUE(drawn.rotate);
    EXPECT_EQ(s.t().CurrentStone, &drawn);  // kept until the next draw or reset

    // Force, not impulse: the speed gained is the force times one physics step over the mass.
    s.Frames(3);
    const float expected = TirKaman::kThrowSpeed * 0.02f / WeaponScene::kStoneMass;
    const Vector3 v = drawn.rg->velocity();
    EXPECT_NEAR(engine::vec::Magnitude(Vector3(v.x, 0.0f, v.z)), expected, 0.5f);
    EXPECT_GT(v.z, 0.0f);
    // It stays a child of the pouch while it flies.
    EXPECT_EQ(drawn.transform().parent(), &s.t().StonePos->transform());
}

TEST(TirKaman, TheNextDrawWaitsHalfASecondAfterTheRelease) {
    SlingshotScene s;
    s.WaitToDraw();
    s.t().Ready();
    s.t().Shot();
    s.Seconds(0.3);  // the throw has ended
    ASSERT_EQ(s.t().myState, TirKaman::state::idle);
    s.t().Ready();
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
    s.Seconds(0.22);
    s.t().Ready();
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
    EXPECT_NE(s.t().CurrentStone, s.stones[0]);
}

TEST(TirKaman, AThrownStoneFliesOnAfterAHitAndRetiresAfterItsTime) {
    SlingshotScene s;
    engine::GameObject& bird = s.AddPigeon({0.0f, -0.15f, 4.0f}, 0, 0.6f);
    s.WaitToDraw();
    s.t().Ready();
    stone& thrown = *s.t().CurrentStone;
    s.t().Shot();
    s.Seconds(0.4);
    EXPECT_FALSE(bird.activeSelf());
    EXPECT_TRUE(thrown.gameObject().activeSelf());
    EXPECT_GT(thrown.transform().position().z, 5.0f);

    s.Seconds(WeaponScene::kDeactiveTime - 0.45);
    EXPECT_FALSE(s.InPool(thrown));
    // After DeactiveTime it is put back under the pool, and made inactive one frame later.
    for (int frame = 0; frame < 30 && !s.InPool(thrown); ++frame) s.Frame();
    ASSERT_TRUE(s.InPool(thrown));
    EXPECT_TRUE(thrown.gameObject().activeSelf());
    s.Frame();
    EXPECT_FALSE(thrown.gameObject().activeSelf());
}

TEST(TirKaman, WithEveryStoneInFlightADrawFindsNoneAndStaysDrawnUntilReset) {
    SlingshotScene s(1);
    s.WaitToDraw();
    s.t().Ready();
    s.t().Shot();
    s.Seconds(0.6);
    s.t().Ready();
    EXPECT_TRUE(s.log().Contains("there is no deactive stone"));
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
    EXPECT_EQ(s.t().CurrentStone, nullptr);
    s.t().Shot();  // nothing to release
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
    s.t().ReciveAnimationEvents("throwEnd");
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
    s.Seconds(2.0);
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
    s.t().Reset();
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
}

TEST(TirKaman, OnlyThrowEndWithAStoneThrows) {
    SlingshotScene s;
    s.t().ReciveAnimationEvents("throwEnd");  // no stone yet
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
    s.WaitToDraw();
    s.t().Ready();
    s.t().ReciveAnimationEvents("drawEnd");
    EXPECT_EQ(s.t().myState, TirKaman::state::ready);
    EXPECT_TRUE(s.t().CurrentStone->rg->isKinematic());
}

TEST(TirKaman, ChangingWeaponWhileDrawnReturnsTheStoneAndALateThrowEndFindsNone) {
    SlingshotScene s;
    GunManager& m = s.AddManager(0.3f);
    s.Frame();
    s.WaitToDraw();
    m.GunShot_Pressed();
    stone* drawn = s.t().CurrentStone;
    ASSERT_NE(drawn, nullptr);
    m.ShowThisGun(1);
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
    EXPECT_EQ(s.t().CurrentStone, nullptr);
    EXPECT_TRUE(s.InPool(*drawn));
    EXPECT_FALSE(drawn->gameObject().activeSelf());
    // The throw the reset set off ends while the slingshot is lowered; nothing is thrown.
    s.Seconds(1.0);
    EXPECT_FALSE(drawn->gameObject().activeSelf());
    EXPECT_EQ(s.t().myState, TirKaman::state::idle);
}

// Thrown stones fly as children of the pouch; putting the slingshot away hides them and stops
// their retirement, so they are sent back to the pool when it goes.
TEST(TirKaman, StonesStillFlyingWhenTheSlingshotIsPutAwayEndUpInactiveInThePool) {
    SlingshotScene s(3);
    // Long flights, so that no stone retires by itself during the test.
    for (stone* st : s.stones) st->DeactiveTime = 5.0f;
    GunManager& m = s.AddManager(0.1f);
    s.Frame();
    std::vector<stone*> thrown;
    for (int i = 0; i < 2; ++i) {
        s.WaitToDraw();
        m.GunShot_Pressed();
        thrown.push_back(s.t().CurrentStone);
        m.GunShot_Up();
        s.Seconds(0.25);  // past the throw's end
    }
    ASSERT_NE(thrown[0], thrown[1]);
    for (stone* st : thrown) ASSERT_TRUE(st->rotate);
    // The first is no longer the slingshot's current stone: only the pouch holds it.
    m.ShowThisGun(2);
    // The last thrown (the current stone) goes back at once with the reset.
    EXPECT_TRUE(s.InPool(*thrown[1]));
    EXPECT_FALSE(thrown[1]->gameObject().activeSelf());
    s.Seconds(0.5);
    ASSERT_FALSE(s.slingshotObject->activeSelf());
    EXPECT_TRUE(s.InPool(*thrown[0]));
    EXPECT_FALSE(thrown[0]->gameObject().activeSelf());
    EXPECT_EQ(s.t().StonePos->transform().childCount(), 0);

    // Back to the slingshot: every stone is free to be drawn again.
    m.ShowThisGun(0);
    s.Seconds(1.0);
    for (int i = 0; i < 3; ++i) {
        s.WaitToDraw();
        m.GunShot_Pressed();
        EXPECT_NE(s.t().CurrentStone, nullptr);
        m.GunShot_Up();
        s.Seconds(0.25);
    }
}
