// The birds, award boxes and effects of the level scene: a pool for each kind of the bird table
// (its rules name the pool, its members and their component) and their spawner, the feather and
// explosion pools with their effect service, the award box templates and their maker, and the
// object tagged "Player" when the scene has none yet.
//
// Every pool member is built inactive, on its kind's layer, with a trigger volume tagged for the
// firearm's ray (the table's tag), a render description, and its bird component and animator.
// The explosion carries a trigger tagged "Explosion" that its DeactiveByDelay switches on for its
// first half second.
#include <string>

#include "birds/award.h"
#include "birds/award_macker.h"
#include "birds/bird_rules.h"
#include "birds/birds_manager.h"
#include "birds/deactive_by_delay.h"
#include "birds/particle_runner.h"
#include "kinds/bird_table.h"
#include "kinds/mesh_kinds.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/render_description.h"
#include "platform/physics/collider.h"
#include "birds/anim_controllers.h"
#include "birds/birds_content.h"
#include "scenes/scene_parts.h"

namespace {

using engine::GameObject;
using engine::MeshKind;

void Describe(GameObject& object, MeshKind mesh, const engine::Color& color, const engine::Vector3& size) {
    auto& look = object.AddComponent<engine::RenderDescription>();
    look.mesh = mesh;
    look.color = color;
    look.size = size;
}

engine::SphereCollider& AddTrigger(GameObject& object, float radius) {
    auto& trigger = object.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = radius;
    return trigger;
}

// One inactive member of a bird pool, with everything its kind needs but the bird component.
GameObject& BirdMember(engine::Scene& scene, GameObject& pool, const std::string& name, const char* tag, int layer,
                       const BirdLook& look, MeshKind mesh) {
    GameObject& member = scene.CreateObject(name, pool);
    member.SetTag(tag);
    member.SetLayer(layer);
    member.SetActive(false);
    AddTrigger(member, look.radius);
    Describe(member, mesh, look.color, {look.length, look.length * 0.3f, look.length});
    return member;
}

// One pool per row of the bird table, in the table's order, and the spawner's numbers.
void BuildBirdPools(SceneContext& ctx, BirdsManager& manager) {
    engine::Scene& scene = ctx.scene;
    const BirdsContent& c = ctx.content.birds;
    const BirdAnimations animations{MakeBirdController(), MakeEagleController()};
    for (size_t row = 0; row < kBirdKinds; ++row) {
        const BirdKind& bird = kBirdTable[row];
        const BirdSetup& setup = c.kinds[row];
        const BirdRules& rules = RulesOf(bird);
        GameObject& pool = scene.CreateObject(rules.poolName);
        const MeshKind mesh = mesh_kinds::Of(bird);
        for (int i = 0; i < setup.pool; ++i) {
            GameObject& member = BirdMember(scene, pool, std::string(rules.memberName) + " " + std::to_string(i),
                                            bird.tag, c.birdLayer, setup.look, mesh);
            rules.addTo(member, animations);
        }
        manager.SetPool(bird, &pool);
        manager.Spawns[row] = setup.spawn;
    }
    manager.EagleSpawning = c.eagleSpawn;
}

void BuildEffects(SceneContext& ctx) {
    engine::Scene& scene = ctx.scene;
    const BirdsContent& c = ctx.content.birds;
    ParticleRunner& runner = scene.CreateObject("ParticleRunner").AddComponent<ParticleRunner>();

    GameObject& feathers = scene.CreateObject("AllFeatherParent");
    for (int i = 0; i < c.feathers; ++i) {
        GameObject& burst = scene.CreateObject("Feathers " + std::to_string(i), feathers);
        burst.SetLayer(c.effectLayer);
        burst.SetActive(false);
        burst.AddComponent<DeactiveByDelay>().deativeTime = c.featherTime;
        Describe(burst, mesh_kinds::FeatherBurst(), c.featherColor, engine::vec::one * c.featherSize);
    }

    GameObject& explosions = scene.CreateObject("AllExplosions");
    for (int i = 0; i < c.explosions; ++i) {
        GameObject& blast = scene.CreateObject("Explosion " + std::to_string(i), explosions);
        blast.SetTag("Explosion");
        blast.SetLayer(c.effectLayer);
        blast.SetActive(false);
        engine::SphereCollider& reach = AddTrigger(blast, c.explosionRadius);
        // Off between uses: DeactiveByDelay switches it on for the explosion's first moments.
        reach.SetEnabled(false);
        auto& lifetime = blast.AddComponent<DeactiveByDelay>();
        lifetime.myCollider = &reach;
        lifetime.deativeTime = c.explosionTime;
        Describe(blast, mesh_kinds::Explosion(), c.explosionColor, engine::vec::one * c.explosionRadius);
    }

    runner.AllFeatherParent = &feathers;
    runner.AllExplosions = &explosions;
}

void BuildAwards(SceneContext& ctx) {
    engine::Scene& scene = ctx.scene;
    const BirdsContent& c = ctx.content.birds;
    // The templates wait under an inactive holder; their copies are made active.
    GameObject& templates = scene.CreateObject("AwardTemplates");
    templates.SetActive(false);
    struct Kind {
        const char* name;
        AwardBoxType type;
        MeshKind mesh;
        engine::Color color;
    };
    const Kind kinds[] = {
        {"TimeBox", AwardBoxType::time, mesh_kinds::TimeBox(), c.timeBoxColor},
        {"ExplosionBox", AwardBoxType::explode, mesh_kinds::ExplosionBox(), c.explosionBoxColor},
        {"ScoreBox", AwardBoxType::score, mesh_kinds::ScoreBox(), c.scoreBoxColor},
    };
    GameObject& makerObject = scene.CreateObject("AwardMacker");
    makerObject.transform().SetPosition(c.awardMaker);
    AwardMacker& maker = makerObject.AddComponent<AwardMacker>();
    for (const Kind& kind : kinds) {
        GameObject& box = scene.CreateObject(kind.name, templates);
        box.SetTag("Award");
        box.SetLayer(c.awardLayer);
        box.AddComponent<Award>().myType = kind.type;
        auto& volume = box.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = engine::vec::one * c.boxSize;
        Describe(box, kind.mesh, kind.color, engine::vec::one * c.boxSize);
        maker.AllAwards.push_back(&box);
    }
}

}  // namespace

void BuildMainBirds(SceneContext& ctx) {
    if (!ctx.player) {
        GameObject& player = ctx.scene.CreateObject("Player");
        player.SetTag("Player");
        ctx.player = &player;
    }
    BirdsManager& manager = ctx.scene.CreateObject("BirdsManager").AddComponent<BirdsManager>();
    BuildBirdPools(ctx, manager);
    BuildEffects(ctx);
    BuildAwards(ctx);
}
