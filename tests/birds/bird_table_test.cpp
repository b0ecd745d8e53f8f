// The bird table: one row per kind, found by kind, target kind, tag and content name; the
// render kinds the game registers by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kinds/bird_table.h"
#include "kinds/mesh_kinds.h"
#include "level/level_definition.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"
#include "support/temp_store.h"

// Checks that the bird table works as the single source for lookups, points, tags and store
// counters, and that mesh kinds resolve by name. The table tests loop over kBirdTable, so a new
// row is covered without edits, while a few fixed expectations pin the order of the first four
// rows. Looking a bird up by tag needs a live object, hence the empty scene in the first test.
TEST(BirdTable, EveryRowIsFoundByEachOfItsKeys) {
    testing_support::EngineHarness h;
    h.engine().RegisterScene("S", [](engine::Scene&) {});
    h.engine().LoadScene("S");
    std::set<std::string> tags;
    for (const BirdKind& bird : kBirdTable) {
        // Addresses are compared, so a lookup has to return the table's own row and not an equal
        // copy.
        EXPECT_EQ(BirdOf(bird.kind), &bird) << bird.name;
        EXPECT_EQ(BirdOf(bird.target), &bird) << bird.name;
        EXPECT_EQ(Name(bird.target), bird.name);
        EXPECT_EQ(BirdsFromName(bird.name), bird.target);
        EXPECT_EQ(PointsFor(bird.kind), bird.points);
        // insert reports false for a tag already in the set, which catches two rows sharing one.
        EXPECT_TRUE(tags.insert(bird.tag).second) << "one tag per kind: " << bird.tag;
        engine::GameObject& object = h.engine().activeScene()->CreateObject(bird.title);
        object.SetTag(bird.tag);
        EXPECT_EQ(BirdTagged(object), &bird);
        EXPECT_EQ(kBirdTable[RowOf(bird)].kind, bird.kind);
    }
    engine::GameObject& award = h.engine().activeScene()->CreateObject("box");
    award.SetTag("Award");
    EXPECT_EQ(BirdTagged(award), nullptr);
    // Award kinds share EntityType with the birds but have no row, so they give null here and 0
    // points below.
    EXPECT_EQ(BirdOf(EntityType::awardTime), nullptr);
    EXPECT_EQ(PointsFor(EntityType::awardBomb), 0);
    // Names are the table's exactly.
    EXPECT_FALSE(BirdsFromName("Pigeon").has_value());
    EXPECT_FALSE(BirdsFromName("").has_value());
}

TEST(BirdTable, TheStoreCountersOfARowAreItsOwn) {
    testing_support::TempStore store;
    // All rows are written before any is read, so a counter shared by two rows would show the
    // later value. The offsets keep the two counters of a row apart: row 1 stores 11 killed and 21
    // as target.
    for (const BirdKind& bird : kBirdTable) {
        bird.SetKilled(std::to_string(RowOf(bird) + 10));
        bird.SetTarget(std::to_string(RowOf(bird) + 20));
    }
    for (const BirdKind& bird : kBirdTable) {
        EXPECT_EQ(bird.Killed(), std::to_string(RowOf(bird) + 10)) << bird.name;
        EXPECT_EQ(bird.Target(), std::to_string(RowOf(bird) + 20)) << bird.name;
    }
    // The same store values as the named properties.
    EXPECT_EQ(LocalDB::KilledPigeon(), "10");
    EXPECT_EQ(LocalDB::LevelTargetCrow(), "21");
    EXPECT_EQ(LocalDB::KilledSeeGull(), "12");
    EXPECT_EQ(LocalDB::LevelTargetEagles(), "23");
}

TEST(MeshKinds, AGameKindIsItsNameAndThePlainKindsAreTheEngines) {
    const engine::MeshKind stone = mesh_kinds::Stone();
    // Registering a known name again returns the existing kind instead of a new one; the same
    // holds for the engine's own "Sphere" below.
    EXPECT_EQ(engine::RegisterMeshKind("Stone"), stone);
    EXPECT_EQ(engine::MeshKindName(stone), "Stone");
    EXPECT_NE(mesh_kinds::Of(kBirdTable[0]), mesh_kinds::Of(kBirdTable[1]));
    EXPECT_EQ(engine::MeshKindName(mesh_kinds::Of(kBirdTable[0])), kBirdTable[0].mesh);
    EXPECT_EQ(engine::MeshKindName(engine::MeshKind::Box), "Box");
    EXPECT_EQ(engine::RegisterMeshKind("Sphere"), engine::MeshKind::Sphere);
    // A number that was never registered gives an empty name.
    EXPECT_EQ(engine::MeshKindName(engine::MeshKind{100000}), "");
}
