// The weapons fixture: a store, a camera, sound, the slingshot with its pool and the firearms.
#include "weapons_fixture.h"

#include "birds/award.h"
#include "birds/pigeon.h"
#include "menus/audio_player.h"
#include "platform/anim/animator.h"
#include "platform/data/json.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "birds/anim_controllers.h"
#include "state/local_db.h"

namespace weapons_testing {

// Rows stand in gunType order, so a test can change one weapon by its index before writing the
// document: guns[4] is the M4.
std::vector<GunRecord> OwnedGuns() {
    return {{gunType::tirkaman, 0, gunState::open, 0, 0, 0},
            {gunType::colt, 30, gunState::open, 100, 0, 10},
            {gunType::shotgun, 12, gunState::open, 250, 1, 15},
            {gunType::ak47, 80, gunState::open, 400, 2, 20},
            {gunType::m4, 100, gunState::open, 600, 3, 25}};
}

// The store is written before the scene exists, so every component added afterwards finds the gun
// document and a player with no coins.
WeaponScene::WeaponScene(int stoneCount) {
    LocalDB::GunsInfo(GunDocument(OwnedGuns()));
    LocalDB::PlayerCoin("0");
    LocalDB::GroupNo("0");
    LocalDB::CurrentLevelScore("0");
    // The scene builder is empty because everything is created by hand below. The load has to come
    // first: scene() dereferences the active scene.
    harness.engine().RegisterScene("Main", [](engine::Scene&) {});
    harness.engine().LoadScene("Main");

    AudioPlayer& audio = scene().CreateObject("AudioPlayer").AddComponent<AudioPlayer>();
    (void)audio;
    camera = &scene().CreateObject("Main Camera");
    camera->SetTag(engine::Camera::kMainTag);
    camera->AddComponent<engine::Camera>();

    pool = &scene().CreateObject("StoneParents");
    for (int i = 0; i < stoneCount; ++i) {
        engine::GameObject& object = scene().CreateObject("Stone " + std::to_string(i), *pool);
        object.SetTag("stone");
        // Layer 2 is bit value 4, which the default firearm mask of 1 does not include.
        object.SetLayer(2);
        object.AddComponent<engine::SphereCollider>().radius = 0.1f;
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        body.mass = kStoneMass;
        stone& s = object.AddComponent<stone>();
        s.rg = &body;
        s.DeactiveTime = kDeactiveTime;
        // Being inactive is what marks a stone as free to draw, so each one leaves the loop
        // inactive under the pool. The vector keeps creation order, which lets a test predict the
        // draw: with stone 0 active, stone 1 comes next.
        object.SetActive(false);
        stones.push_back(&s);
    }

    slingshotObject = &scene().CreateObject("Tirkaman", *camera);
    slingshotObject->SetTag(GunManager::kTirkamanTag);
    slingshotObject->transform().SetLocalPosition({0.0f, -0.2f, 0.6f});
    engine::Animator& animator = slingshotObject->AddComponent<engine::Animator>();
    // At 60 fps the throw time of 0.15 s is 9 frames from the release to "throwEnd".
    animator.SetController(MakeSlingshotController(kDrawTime, kThrowTime));
    engine::GameObject& pouch = scene().CreateObject("StonePos", *slingshotObject);
    // The offsets add up through the parents: with the camera at the origin the pouch rests at (0,
    // -0.15, 0.7), and it follows when a test moves the camera.
    pouch.transform().SetLocalPosition({0.0f, 0.05f, 0.1f});
    slingshot = &slingshotObject->AddComponent<TirKaman>();
    slingshot->KamanAnimator = &animator;
    slingshot->StoneParents = pool;
    slingshot->StonePos = &pouch;
}

// The object is left active; AddManager later decides which weapon shows. Type and tag must belong
// together, since weapon() searches by type and AddManager by tag.
engine::GameObject& WeaponScene::AddFirearm(gunType type, const char* tag, const FirearmSetup& setup) {
    engine::GameObject& object = scene().CreateObject(tag, *camera);
    object.SetTag(tag);
    object.transform().SetLocalPosition({0.2f, -0.2f, 0.6f});
    engine::GameObject& flash = scene().CreateObject("GunFire", object);
    flash.SetActive(false);
    Gun& g = object.AddComponent<Gun>();
    g.MyGunType = type;
    g.delayBetweenShots = setup.delay;
    // With the default setup, 0.045 / 1.5 is 0.03 s, or 1.8 frames, rounded up to 2; 0.045 / 0.75
    // is 0.06 s, or 3.6 frames, rounded up to 4.
    g.GunAnimaSpeed_Back = setup.back;
    g.GunAnimaSpeed_Front = setup.front;
    g.winceAmount = setup.wince;
    g.SndIndex = setup.sound;
    g.GunFire = &flash;
    g.GunShotMask = setup.mask;
    g.RepeatGun = setup.repeat;
    firearms_.push_back(&object);
    return object;
}

// No frame is run here, so a test can still alter GuunList entries or weapon poses before the
// manager starts on the next frame.
GunManager& WeaponScene::AddManager(float loadTime, float loadSpeed) {
    const struct {
        gunType type;
        const char* tag;
        bool repeat;
    } kinds[] = {{gunType::colt, GunManager::kColtTag, false},
                 {gunType::shotgun, GunManager::kShotgunTag, false},
                 {gunType::ak47, GunManager::kAk47Tag, true},
                 {gunType::m4, GunManager::kM4Tag, true}};
    for (const auto& kind : kinds) {
        bool present = false;
        // A firearm the test has already added under this tag keeps its own setup and gets no
        // duplicate.
        for (engine::GameObject* object : firearms_) present = present || object->CompareTag(kind.tag);
        if (!present) {
            FirearmSetup setup;
            setup.repeat = kind.repeat;
            AddFirearm(kind.type, kind.tag, setup);
        }
    }
    manager = &scene().CreateObject("GunManager").AddComponent<GunManager>();
    for (int i = 0; i < 5; ++i) {
        GunManager::Guns entry;
        // The list index equals the gunType value, which is why ShowThisGun(3) brings up the AK47.
        entry.myType = static_cast<gunType>(i);
        entry.gunOBJ = &weapon(entry.myType);
        entry.LoadTime = loadTime;
        entry.LoadSpeed = loadSpeed;
        // Gives 10, 20, 30 and 40 for entries 1 to 4, a different count for each firearm, so a
        // mix-up between them shows.
        entry.Ammu = i == 0 ? 0 : 10 * i;
        entry.gunOBJ->SetActive(i == 0);
        manager->GuunList.push_back(entry);
    }
    return *manager;
}

engine::GameObject& WeaponScene::weapon(gunType type) {
    if (type == gunType::tirkaman) return *slingshotObject;
    for (engine::GameObject* object : firearms_) {
        if (object->GetComponent<Gun>()->MyGunType == type) return *object;
    }
    // ADD_FAILURE marks the test failed without returning, so a valid reference is still needed;
    // the slingshot only fills that place.
    ADD_FAILURE() << "no firearm " << Name(type);
    return *slingshotObject;
}

// The count is read from LocalDB, where level start sets it and each shot lowers it.
int WeaponScene::Ammo(gunType type) const { return LocalDB::ReturnCurrentGunAmmu(type); }

// The frame stepped here runs the whole scene, so it also counts towards weapon delays and starts
// a manager added earlier.
engine::GameObject& WeaponScene::AddPigeon(const engine::Vector3& at, int layer, float radius) {
    engine::GameObject& object = scene().CreateObject("Pigeon at " + std::to_string(at.z));
    object.SetTag("pigeon");
    // The default layer 0 is the one the default firearm mask covers; another layer puts the bird
    // outside it.
    object.SetLayer(layer);
    object.transform().SetPosition(at);
    auto& trigger = object.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = radius;
    // Flying, so that stones hurt it too.
    object.AddComponent<Pigeon>().pigState = PigeonState::fly;
    // A fresh bird moves itself to a point of its flight box on its first frame; it is put
    // back where the test wants it after that.
    harness.Frame();
    object.transform().SetPosition(at);
    return object;
}

// Unlike AddPigeon this steps no frame, so the award's first frame is left to the test.
engine::GameObject& WeaponScene::AddAward(const engine::Vector3& at, int layer) {
    engine::GameObject& object = scene().CreateObject("Award at " + std::to_string(at.z));
    object.SetTag("Award");
    object.SetLayer(layer);
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    object.AddComponent<Award>().myType = AwardBoxType::score;
    return object;
}

}  // namespace weapons_testing
