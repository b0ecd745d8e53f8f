// The spawner: one routine per listed kind, the caps and their half-second polling, eagle spacing
// and the choice of prey.
#include <gmock/gmock.h>

#include <set>
#include <string>

#include "birds/bird_rules.h"
#include "birds_fixture.h"

using namespace birds_test;

namespace {

// Starts levels that list chosen kinds and steps the clock while counting the active members of
// each pool. A test that needs its own level or content sets it before StartLevel, since the pools
// and the spawner take their numbers from there. Being a child of the pool is what counts: a
// carried bird has been moved under its eagle and leaves the count. Tests without a level of their
// own set birds up by hand or inspect the pools and rules.
struct SpawnerTest : BirdsSceneTest {
    int Busy(engine::GameObject* pool) { return BirdsManager::NumberOfActiveChileds(pool); }
    int ActivePigeons() {
        int active = 0;
        for (const auto& object : h.engine().activeScene()->objects()) {
            // The whole scene is searched, so a pigeon hanging under an eagle is found too. Its
            // own flag is read because the eagle carrying it may itself be inactive in its pool,
            // which would make the pigeon inactive in the hierarchy.
            if (object->GetComponent<Pigeon>() && object->activeSelf()) ++active;
        }
        return active;
    }
};

}  // namespace

TEST_F(SpawnerTest, PigeonsFillUpToTheirCapHalfASecondApart) {
    level = Level(600.0f, {Birds::pigeon});
    StartLevel();
    h.Frame();  // the spawner's first frame: the first pigeon at once
    EXPECT_EQ(Busy(manager().AllPigeonParents), 1);
    // Half a second is 30 frames, so 269 frames after the first pigeon hold 8 further releases and
    // the count is 9. The next frame is number 270 = 9 * 30 and brings the tenth.
    h.Frames(269);
    EXPECT_EQ(Busy(manager().AllPigeonParents), 9);
    h.Frame();  // 4.5 s after the first
    EXPECT_EQ(Busy(manager().AllPigeonParents), 10);
    for (int i = 0; i < 60 * 30; ++i) {
        h.Frame();
        ASSERT_LE(Busy(manager().AllPigeonParents), 10);
    }
    EXPECT_EQ(Busy(manager().AllPigeonParents), 10);
    // Nothing else was listed, so nothing else flies.
    EXPECT_EQ(Busy(manager().AllCrowsParent), 0);
    EXPECT_EQ(Busy(manager().AllSeeGullParents), 0);
    EXPECT_EQ(Busy(manager().AllEagleParents), 0);
}

TEST_F(SpawnerTest, EachFlockKindHasItsOwnCap) {
    level = Level(600.0f, {Birds::crow, Birds::seagull});
    StartLevel();
    int mostCrows = 0;
    int mostGulls = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        h.Frame();
        // The highest count is kept frame by frame, because a reading at the end alone would miss
        // a moment above the cap.
        mostCrows = std::max(mostCrows, Busy(manager().AllCrowsParent));
        mostGulls = std::max(mostGulls, Busy(manager().AllSeeGullParents));
    }
    EXPECT_EQ(mostCrows, 8);
    EXPECT_EQ(mostGulls, 5);
    EXPECT_EQ(Busy(manager().AllPigeonParents), 0);
    EXPECT_EQ(Busy(manager().AllEagleParents), 0);
}

TEST_F(SpawnerTest, ACarriedPigeonIsOutsideThePoolAndDoesNotCount) {
    level = Level(600.0f, {Birds::pigeon});
    StartLevel();
    h.Seconds(5.0);
    ASSERT_EQ(Busy(manager().AllPigeonParents), 10);
    Pigeon* carried = pigeons()[3];
    carried->CatchedByEagle(eagles()[0]->transform());
    EXPECT_EQ(Busy(manager().AllPigeonParents), 9);
    h.Seconds(3.5);  // the full-pool pause ends, and another pigeon is released
    EXPECT_EQ(Busy(manager().AllPigeonParents), 10);
    // Ten in the pool and the carried one: the spawner replaced a bird that is still alive.
    EXPECT_EQ(ActivePigeons(), 11);
}

TEST_F(SpawnerTest, APoolSmallerThanTheCapIsPolledEveryHalfSecond) {
    // Three members against a cap of 10 means the spawner runs out of inactive birds before it
    // reaches the cap. The size has to be changed before the level starts, as the pool is filled
    // from it.
    content.birds.Of(EntityType::pigeon).pool = 3;
    level = Level(600.0f, {Birds::pigeon});
    StartLevel();
    h.Seconds(2.0);
    ASSERT_EQ(Busy(manager().AllPigeonParents), 3);
    h.Seconds(2.0);  // full but below the cap: tried again every half second, without error
    EXPECT_EQ(h.log().CountAt(engine::LogLevel::Error), 0);
    pigeons()[1]->Die();
    EXPECT_EQ(Busy(manager().AllPigeonParents), 2);
    // One polling interval is enough to fill the gap whatever the phase of the timer. A spawner
    // resting in the longer pause of a pool at its cap could still be waiting.
    h.Seconds(0.5);
    EXPECT_EQ(Busy(manager().AllPigeonParents), 3);
}

TEST_F(SpawnerTest, EaglesComeFiveOrSixSecondsApartAndHuntPigeonsFirst) {
    level = Level(600.0f, {Birds::pigeon, Birds::eagle});
    StartLevel();
    h.Frame();
    const double start = engine::Time::time();
    std::vector<double> releases;
    std::vector<bool> wasActive(eagles().size(), false);
    // Four gaps of at most 6 s end by 24 s, so the 30 s limit is reached only when releases are
    // late or missing, and the size check below then fails.
    while (releases.size() < 4 && engine::Time::time() - start < 30.0) {
        h.Frame();
        const auto pool = eagles();
        for (size_t i = 0; i < pool.size(); ++i) {
            const bool active = pool[i]->gameObject().activeSelf();
            // Only the change from inactive to active is a release; without the remembered flag an
            // eagle in the air would be recorded again in each frame.
            if (active && !wasActive[i]) {
                releases.push_back(engine::Time::time() - start);
                // Pigeons are always there to be hunted: a pigeon, at speed 6.
                EXPECT_NE(pool[i]->CurrentTarget->gameObject().GetComponent<Pigeon>(), nullptr);
                EXPECT_FLOAT_EQ(pool[i]->speed, 6.0f);
            }
            wasActive[i] = active;
        }
    }
    ASSERT_EQ(releases.size(), 4u);
    double previous = 0.0;
    for (double at : releases) {
        const double gap = at - previous;
        // The first gap runs from the spawner's first frame, so the first eagle has to wait as
        // well. The tolerance of 0.02 s is a little more than one frame of 1/60 s.
        EXPECT_TRUE(std::abs(gap - 5.0) < 0.02 || std::abs(gap - 6.0) < 0.02) << gap;
        previous = at;
    }
    // Four eagles, four different prey.
    std::set<engine::Transform*> prey;
    // The set drops duplicates, so two eagles after the same bird would leave fewer than 4
    // entries.
    for (Eagle* e : eagles()) prey.insert(e->CurrentTarget);
    EXPECT_EQ(prey.size(), 4u);
}

TEST_F(SpawnerTest, PreyIsNeverSharedWhileWanted) {
    StartLevel();
    h.Frame();
    std::vector<Pigeon*> pool = pigeons();
    pool[0]->SetInfo(3, 100, -25, 25);
    pool[1]->SetInfo(3, 100, -25, 25);
    crows()[0]->SetInfo(4, 100, -30, 30);

    EXPECT_EQ(manager().ReturnARandomActivePigeon(), &pool[0]->gameObject());
    EXPECT_TRUE(pool[0]->Wanted);
    EXPECT_EQ(manager().ReturnARandomActivePigeon(), &pool[1]->gameObject());
    // Choosing a bird marks it Wanted and later calls pass over it. With two pigeons in the air
    // the third call finds none left and returns null, which a caller has to expect.
    EXPECT_EQ(manager().ReturnARandomActivePigeon(), nullptr);
    EXPECT_EQ(manager().ReturnARandomActiveCrow(), &crows()[0]->gameObject());
    EXPECT_EQ(manager().ReturnARandomActiveCrow(), nullptr);

    // Set up again, a bird is free to be chosen once more.
    pool[0]->SetInfo(3, 100, -25, 25);
    EXPECT_EQ(manager().ReturnARandomActivePigeon(), &pool[0]->gameObject());
}

TEST_F(SpawnerTest, WithNeitherPigeonsNorCrowsEaglesFlyAtEightToAPointNearThePlayer) {
    level = Level(600.0f, {Birds::eagle});
    StartLevel();
    // The first eagle comes after 5 or 6 s and the second after 10 s at the earliest, so at 7 s
    // exactly one is out.
    h.Seconds(7.0);
    ASSERT_EQ(Busy(manager().AllEagleParents), 1);
    Eagle& eagle = *eagles()[0];
    EXPECT_FLOAT_EQ(eagle.speed, 8.0f);
    ASSERT_NE(eagle.marker(), nullptr);
    // With no prey the eagle steers for its own marker object, so its target is still a valid
    // transform.
    EXPECT_EQ(eagle.CurrentTarget, &eagle.marker()->transform());
    EXPECT_EQ(Busy(manager().AllPigeonParents), 0);
}

TEST_F(SpawnerTest, KindsTheGameDoesNotKnowStartNothing) {
    level = Level(600.0f, {static_cast<Birds>(7)});
    StartLevel();
    // Longer than the 6 s an eagle may take to appear, so a routine started by mistake would have
    // released something by now.
    h.Seconds(10.0);
    for (engine::GameObject* pool : {manager().AllPigeonParents, manager().AllCrowsParent,
                                     manager().AllSeeGullParents, manager().AllEagleParents}) {
        EXPECT_EQ(Busy(pool), 0);
    }
}

TEST_F(SpawnerTest, SpawningStandsStillWhileTheGameIsPaused) {
    level = Level(600.0f, {Birds::pigeon, Birds::seagull});
    StartLevel();
    h.Frame();
    engine::Time::SetTimeScale(0.0f);
    // 600 frames would be 10 s of running time, enough to fill the pigeons' cap, yet both counts
    // stay at the one bird released before the pause.
    h.Frames(600);
    EXPECT_EQ(Busy(manager().AllPigeonParents), 1);
    EXPECT_EQ(Busy(manager().AllSeeGullParents), 1);
    const engine::Vector3 at = pigeons()[0]->transform().position();
    h.Frames(60);
    EXPECT_EQ(pigeons()[0]->transform().position(), at);  // birds hang still
    engine::Time::SetTimeScale(1.0f);
    // Once time runs again, the interrupted wait goes on and the second pigeon follows within its
    // half second.
    h.Seconds(0.5);
    EXPECT_EQ(Busy(manager().AllPigeonParents), 2);
}

TEST_F(SpawnerTest, EveryRowOfTheBirdTableGetsItsPoolOfInactiveTaggedMembers) {
    // No frame is run after StartLevel, so the pools are seen before the spawner has let out its
    // first bird.
    StartLevel();
    const std::pair<EntityType, engine::GameObject*> named[] = {
        {EntityType::pigeon, manager().AllPigeonParents},
        {EntityType::crow, manager().AllCrowsParent},
        {EntityType::seeGull, manager().AllSeeGullParents},
        {EntityType::eagle, manager().AllEagleParents},
    };
    // Ties the manager's named pool fields to the table lookup: both ways must lead to the same
    // object, or counts and releases would work on different pools.
    for (const auto& [kind, pool] : named) EXPECT_EQ(manager().PoolOf(*BirdOf(kind)), pool) << BirdOf(kind)->name;
    std::set<engine::GameObject*> pools;
    for (const BirdKind& bird : kBirdTable) {
        engine::GameObject* pool = manager().PoolOf(bird);
        ASSERT_NE(pool, nullptr) << bird.name;
        EXPECT_TRUE(pools.insert(pool).second) << "one pool per kind: " << bird.name;
        const auto& members = pool->transform().children();
        ASSERT_EQ(static_cast<int>(members.size()), content.birds.kinds[RowOf(bird)].pool) << bird.name;
        for (engine::Transform* member : members) {
            EXPECT_FALSE(member->gameObject().activeSelf()) << member->gameObject().name();
            EXPECT_EQ(BirdTagged(member->gameObject()), &bird) << member->gameObject().name();
        }
        // Spawns is indexed by table row, like the kinds in the content, so a row out of order
        // would show up as another kind's cap.
        EXPECT_EQ(manager().Spawns[RowOf(bird)].cap, content.birds.kinds[RowOf(bird)].spawn.cap) << bird.name;
    }
}

TEST_F(SpawnerTest, EachRowsRulesAreItsKindsAndNameItsPoolAndMembers) {
    StartLevel();
    std::set<std::string> poolNames;
    for (const BirdKind& bird : kBirdTable) {
        const BirdRules& rules = RulesOf(bird);
        // The rules beside the table keep the table's order.
        EXPECT_EQ(rules.kind, bird.kind) << bird.name;
        // A flock kind's members are handed their flock numbers; a kind with its own routine's are not.
        EXPECT_EQ(rules.setUp != nullptr, bird.Flock()) << bird.name;
        // The names are held as strings and so compared by their text; insert reports false when
        // an earlier row has used the same name.
        EXPECT_TRUE(poolNames.insert(rules.poolName).second) << "one pool name per kind: " << bird.name;
        const engine::GameObject* pool = manager().PoolOf(bird);
        ASSERT_NE(pool, nullptr) << bird.name;
        EXPECT_EQ(pool->name(), rules.poolName);
        const auto& members = pool->transform().children();
        ASSERT_FALSE(members.empty()) << bird.name;
        // Members are numbered from 0 in child order: a pool of 3 ends with number 2. This holds
        // here because no bird has been caught and put back as the last child.
        EXPECT_EQ(members.front()->gameObject().name(), std::string(rules.memberName) + " 0");
        EXPECT_EQ(members.back()->gameObject().name(), std::string(rules.memberName) + " " + std::to_string(members.size() - 1));
    }
}
