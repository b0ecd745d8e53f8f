// The birds, award boxes and effects of the level scene: the four bird pools and their spawner,
// the feather and explosion pools with their effect service, the award box templates and their
// maker, and the object tagged "Player" when the scene has none yet.
//
// Every pool member is built inactive, on its kind's layer, with its bird component, an
// animator, a trigger volume tagged for the firearm's ray ("pigeon", "crow", "SeeGull",
// "eagle") and a render description. The explosion carries a trigger tagged "Explosion" that
// its DeactiveByDelay switches on for its first half second.
#include <string>

#include "birds/award.h"
#include "birds/award_macker.h"
#include "birds/birds_manager.h"
#include "birds/crow.h"
#include "birds/deactive_by_delay.h"
#include "birds/eagle.h"
#include "birds/particle_runner.h"
#include "birds/pigeon.h"
#include "birds/see_gull.h"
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

template <class Bird>
void FlockPool(engine::Scene& scene, GameObject& pool, int count, const char* name, const char* tag, int layer,
               const BirdLook& look, MeshKind mesh,
               const std::shared_ptr<const engine::AnimatorController>& controller) {
    for (int i = 0; i < count; ++i) {
        GameObject& member = BirdMember(scene, pool, std::string(name) + " " + std::to_string(i), tag, layer, look, mesh);
        Bird& bird = member.AddComponent<Bird>();
        auto& animator = member.AddComponent<engine::Animator>();
        animator.SetController(controller);
        bird.animator = &animator;
    }
}

void BuildBirdPools(SceneContext& ctx, BirdsManager& manager) {
    engine::Scene& scene = ctx.scene;
    const BirdsContent& c = ctx.content.birds;
    const auto birdController = MakeBirdController();
    const auto eagleController = MakeEagleController();

    GameObject& pigeons = scene.CreateObject("AllPigeonParents");
    const BirdKind& pigeon = *BirdOf(EntityType::pigeon);
    FlockPool<Pigeon>(scene, pigeons, c.pigeons, pigeon.title, pigeon.tag, c.birdLayer, c.pigeon, mesh_kinds::Of(pigeon),
                      birdController);
    GameObject& crows = scene.CreateObject("AllCrowsParent");
    const BirdKind& crow = *BirdOf(EntityType::crow);
    FlockPool<Crow>(scene, crows, c.crows, crow.title, crow.tag, c.birdLayer, c.crow, mesh_kinds::Of(crow), birdController);

    GameObject& gulls = scene.CreateObject("AllSeeGullParents");
    const BirdKind& gull = *BirdOf(EntityType::seeGull);
    for (int i = 0; i < c.seagulls; ++i) {
        GameObject& member = BirdMember(scene, gulls, "SeeGull " + std::to_string(i), gull.tag, c.birdLayer, c.seagull,
                                        mesh_kinds::Of(gull));
        member.AddComponent<SeeGull>();
        member.AddComponent<engine::Animator>().SetController(birdController);
    }

    GameObject& eagles = scene.CreateObject("AllEagleParents");
    const BirdKind& eagleKind = *BirdOf(EntityType::eagle);
    for (int i = 0; i < c.eagles; ++i) {
        GameObject& member = BirdMember(scene, eagles, "Eagle " + std::to_string(i), eagleKind.tag, c.birdLayer, c.eagle,
                                        mesh_kinds::Of(eagleKind));
        Eagle& eagle = member.AddComponent<Eagle>();
        auto& animator = member.AddComponent<engine::Animator>();
        animator.SetController(eagleController);
        eagle.animator = &animator;
    }

    manager.AllPigeonParents = &pigeons;
    manager.AllCrowsParent = &crows;
    manager.AllSeeGullParents = &gulls;
    manager.AllEagleParents = &eagles;
    manager.PigeonSpawn = c.pigeonSpawn;
    manager.CrowSpawn = c.crowSpawn;
    manager.SeeGullSpawn = c.seagullSpawn;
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
