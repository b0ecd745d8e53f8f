// The authored values of the birds, award boxes and effects (content/birds.json): the layers
// they sit on, pool sizes, the spawner's numbers, the birds' sizes and colours, the effects'
// lifetimes and the explosion's reach, and where award boxes appear.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "birds/birds_manager.h"
#include "kinds/bird_table.h"
#include "platform/core/render_description.h"
#include "platform/math/vector.h"

struct BirdLook {
    float length = 0.5f;  // drawn size along the bird's facing
    float radius = 0.3f;  // the trigger volume the ray and stones meet
    engine::Color color;
};

// One kind's values, read under its name in the bird table: its pool ("pools.<name>s"), its
// flock numbers ("spawn.<name>", flock kinds only) and its look ("looks.<name>").
struct BirdSetup {
    int pool = 0;
    BirdsManager::FlockSpawn spawn;
    BirdLook look;
};

struct BirdsContent {
    int birdLayer = 0;
    int awardLayer = 0;
    int effectLayer = 2;

    // By the kinds' rows in the bird table.
    std::array<BirdSetup, kBirdKinds> kinds{};
    BirdsManager::EagleSpawn eagleSpawn;
    int feathers = 0;
    int explosions = 0;

    BirdSetup& Of(EntityType kind) { return kinds[RowOf(*BirdOf(kind))]; }
    const BirdSetup& Of(EntityType kind) const { return kinds[RowOf(*BirdOf(kind))]; }

    float featherTime = 1.0f;
    float featherSize = 1.0f;
    engine::Color featherColor;
    float explosionTime = 1.0f;
    float explosionRadius = 5.0f;
    engine::Color explosionColor;

    engine::Vector3 awardMaker{0.0f, 0.0f, 0.0f};
    float boxSize = 1.0f;
    engine::Color timeBoxColor;
    engine::Color explosionBoxColor;
    engine::Color scoreBoxColor;
};

// Reads and checks the file (each pool at least as large as its kind's cap); false with the
// reason (file and field) in *error, leaving *content as it was.
bool LoadBirdsContent(const std::filesystem::path& file, BirdsContent* content, std::string* error);
