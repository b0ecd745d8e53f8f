// PlayerBot: what it looks at, which weapon it holds, where it aims and when it presses.
#include "game/player_bot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "kinds/bird_table.h"
#include "level/game_state.h"
#include "menus/panel_navigator.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/data/int_parse.h"
#include "platform/input/desktop_sensor_source.h"
#include "platform/input/sensors.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"
#include "state/local_db.h"
#include "weapons/gun.h"
#include "weapons/gun_buttons.h"
#include "weapons/gun_manager.h"
#include "weapons/stone.h"
#include "weapons/tir_kaman.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Must equal the level scene's name exactly: OnRender does nothing in a scene named otherwise, and
// forgets the parts it had found.
constexpr const char* kLevelScene = "Main";
// What the bot shoots at besides the birds of the bird table.
constexpr std::string_view kAwardTag = "Award";
// How far a stone is worth throwing.
constexpr float kSlingshotRange = 45.0f;
// A bird's and a stone's reach together, as the bot judges a throw.
constexpr float kStoneHitReach = 0.5f;
// Preference among the owned firearms: automatic first, the slow shotgun last.
constexpr std::array<int, 4> kFirearmPreference{4, 3, 1, 2};

// Text that does not parse counts as 0, so an unreadable coin count makes the bot poor and an
// unreadable kill count leaves that kind still to be shot.
int Number(const std::string& text) { return engine::ParseInt(text).value_or(0); }

bool IsTarget(const GameObject& object) { return BirdTagged(object) || object.CompareTag(kAwardTag); }

// Depth first, starting with the root itself; the first object of that name wins, whether or not
// it is active.
GameObject* FindChild(GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children()) {
        if (GameObject* found = FindChild(child->gameObject(), name)) return found;
    }
    return nullptr;
}

float Degrees(const Vector3& a, const Vector3& b) { return engine::vec::Angle(a, b); }

// A weapon is owned when its button shows neither its lock nor its price.
bool Owned(const GunButtons* button) {
    // FindParts may leave a weapon without a button; such a weapon counts as not owned, which
    // keeps ChooseWeapon from picking it.
    if (!button) return false;
    const bool locked = button->LockLayer && button->LockLayer->activeSelf();
    const bool forSale = button->ShopLayer && button->ShopLayer->activeSelf();
    return !locked && !forSale;
}

// What a target costs the bot: the turn to it, its distance, and more when it is not needed or
// is an award box. Adding up never lowers the sum, whatever the turn.
float Cost(float turn, float away, bool needed, bool award) {
    // The 120 outweighs most differences in turn: with `away` at 12, a needed bird 40 degrees
    // aside costs 52, while an unneeded one dead ahead costs 132. PickTarget relies on the sum
    // never falling below its value for a turn of 0.
    float cost = turn + away;
    if (!needed) cost += 120.0f;
    if (award) cost += 25.0f;
    return cost;
}

// Brings an angle into -180 up to but not including 180, so that a turn takes the short way round.
// 350 gives fmod(530, 360) = 170 and so -10; -190 gives -10, lifted to 350, and so 170. The lift
// is needed because fmod keeps the sign of its first argument.
float WrapSigned(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

}  // namespace

// Remembers one component search per lookup and repeats it only when the object or the engine's
// roster version differs. A search that found nothing is remembered too. The stored pointer is
// cast back to T unchecked, so each PartLookup must serve a single component type: slingshotPart_
// for TirKaman, firstStone_ for stone, firearm_ for Gun.
template <class T>
const T* PlayerBot::PartOf(const GameObject* object, PartLookup& lookup) {
    if (!object) return nullptr;
    const unsigned long long roster = object->scene().engine().rosterVersion();
    if (lookup.object != object || lookup.roster != roster) {
        lookup.object = object;
        lookup.roster = roster;
        lookup.part = object->GetComponent<T>();
    }
    return static_cast<const T*>(lookup.part);
}

// May be called again to change the skill. The seed is drawn from the engine's random numbers only
// the first time, so a later call neither restarts the bot's own sequence nor uses up another of
// the engine's numbers.
PlayerBot& PlayerBot::Attach(engine::Engine& engine, BotSkill skill) {
    PlayerBot& bot = engine.System<PlayerBot>();
    bot.hand_ = HandOf(skill);
    if (!bot.seeded_) {
        bot.Seed(engine.random().Next());
        bot.seeded_ = true;
    }
    return bot;
}

// Drops the raw pointers into the scene together with the state that depends on them. Clearing
// partsFound_ makes the next OnRender in the level scene search again. The skill and the seeding
// are kept, as they belong to the bot and not to the scene.
void PlayerBot::Forget() {
    look_ = nullptr;
    manager_ = nullptr;
    weaponButtons_.fill(nullptr);
    fireButton_ = nullptr;
    partsFound_ = false;
    holding_ = false;
    missionSeenAt_ = -1.0;
    target_ = nullptr;
    tracks_.clear();
    candidates_.clear();
    candidatesScene_ = nullptr;
}

void PlayerBot::OnSceneStarted(engine::Scene&) { Forget(); }

void PlayerBot::OnObjectDestroyed(GameObject& object) {
    // Tracks are keyed by address, so an entry left behind could be taken for a new object at the
    // same address and lend it a false velocity.
    std::erase_if(tracks_, [&object](const auto& entry) { return entry.first == &object; });
    if (target_ == &object) target_ = nullptr;
    if (fireButton_ == &object || (manager_ && &manager_->gameObject() == &object)) Forget();
}

// Runs again each frame until it succeeds, since the manager or the fire button may not exist yet.
// The manager and the fire button are required; a missing weapon button is not.
bool PlayerBot::FindParts(engine::Scene& scene) {
    manager_ = GunManager::Instanse;
    // The weapon list must be at least as long as the button array, because later code indexes the
    // list by weapon number without checking again.
    if (!manager_ || manager_->GuunList.size() < weaponButtons_.size()) return false;
    for (const auto& object : scene.objects()) {
        if (GunButtons* button = object->GetComponent<GunButtons>()) {
            const int type = static_cast<int>(button->Type);
            if (button->Type == gunType::fireBTN) {
                fireButton_ = object.get();
            } else if (type >= 0 && type < static_cast<int>(weaponButtons_.size())) {
                weaponButtons_[static_cast<size_t>(type)] = button;
            }
        }
    }
    if (!fireButton_) return false;
    // The bot holds the phone: it turns the device through the desktop's look controls.
    engine::Sensors& sensors = engine::Sensors::Current();
    look_ = dynamic_cast<engine::DesktopSensorSource*>(&sensors.source());
    // Any other sensor source is replaced here, as TurnTowards can only steer a
    // DesktopSensorSource.
    if (!look_) look_ = &engine::Sensors::Install<engine::DesktopSensorSource>();
    partsFound_ = true;
    return true;
}

// Returns true for as long as the mission panel is up, which keeps OnRender from playing behind
// it. A negative missionSeenAt_ means the panel is not showing.
bool PlayerBot::StartLevelFromMissionPanel() {
    panelNavigator* navigator = panelNavigator::Instance;
    PanelID* mission = navigator ? navigator->ReturnThisPanel(PanelsType::LevelInfo) : nullptr;
    if (!mission || !mission->gameObject().activeInHierarchy()) {
        missionSeenAt_ = -1.0;
        return false;
    }
    // Measured in real time, because the panel holds the level paused and game time would not
    // advance.
    const double now = engine::Time::realtimeSinceStartup();
    if (missionSeenAt_ < 0.0) missionSeenAt_ = now;
    if (now - missionSeenAt_ >= hand_.startDelay) {
        if (GameObject* start = FindChild(mission->gameObject(), "StartButton")) {
            // An accepted tap restarts the delay. With a delay of 2 s and the panel seen at 10 s,
            // the taps come at 12 s and, if it is still up, at 14 s. A refused tap leaves the time
            // alone and is tried again next frame.
            if (engine::EventSystem::Current().Click(*start)) missionSeenAt_ = now;
        }
    }
    return true;
}

// The bot's whole turn for one frame: find the parts, get past the mission panel, update the
// tracks, choose the weapon, then the target, turn, and only then press or let go. The order
// matters: target choice and aiming read the tracks and wanted kinds made earlier in the same
// frame, and a weapon change ends the frame before anything is fired.
void PlayerBot::OnRender() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::Scene* scene = engine ? engine->activeScene() : nullptr;
    if (!scene || scene->name() != kLevelScene) {
        if (partsFound_) Forget();
        return;
    }
    if (!partsFound_ && !FindParts(*scene)) return;
    GameState* state = GameState::Instance;
    if (!state || state->result() >= 0) {
        // Lets go of the fire button once the level has a result, so that no press outlives the
        // play.
        Release();
        return;
    }
    if (StartLevelFromMissionPanel()) return;
    // Also guards UpdateTracks, which divides by the frame's time.
    if (engine::Time::timeScale() <= 0.0f || engine::Time::deltaTime() <= 0.0f) return;

    UpdateTracks(*scene);
    ReadWanted();
    // Hands are busy while the weapons change.
    if (manager_->Changing) return;

    // The coins and the weapons' numbers are read at most once a frame, when first asked for;
    // only the bot's own purchase below changes them before its press.
    supplies_ = Supplies{};
    const int weapon = ChooseWeapon();
    // Compared with the weapon the manager really holds, so a change that did not take is asked
    // for again on a later frame. The fire button is released first, so the press does not carry
    // over to the new weapon.
    if (weapon != manager_->lastSelectedGun) {
        Release();
        SelectWeapon(weapon);
        return;
    }
    BuyAmmoWhenLow(weapon);

    const bool slingshot = weapon == static_cast<int>(gunType::tirkaman);
    GameObject* target = PickTarget(*scene, slingshot);
    if (!target) {
        // With the slingshot a drawn stone is kept ready while no target is in reach;
        // PlaySlingshot still lets go of a draw that was not taken or has no stone. For a firearm
        // the call below returns at once.
        if (!slingshot) Release();
        PlaySlingshot(nullptr, 180.0f, 0.0f);
        return;
    }
    WaverWhileHolding();
    float tolerance = 0.0f;
    // Where the bot means to point, as its hand holds it: a little off, now and then.
    const Vector3 direction = engine::rot::Euler(wobblePitch_, wobbleYaw_, 0.0f) * AimPoint(*target, slingshot, &tolerance);
    // During the reaction pause the view stands still, but the firing code below still runs and
    // may shoot at what is already in the sights.
    if (engine::Time::time() >= pauseUntil_) TurnTowards(direction);

    if (slingshot) {
        const engine::Camera* camera = engine::Camera::main();
        // Without a camera the error is 180 degrees, far above any tolerance AimPoint gives, so no
        // stone is thrown.
        const float error = camera ? Degrees(camera->transform().forward(), direction) : 180.0f;
        PlaySlingshot(target, error, tolerance);
    } else {
        PlayFirearm(target);
    }
}

void PlayerBot::FindCandidates(engine::Scene& scene) {
    // Birds and boxes are told by their tags, so moving between parents changes nothing here.
    const unsigned long long roster = scene.engine().rosterVersion();
    // The list is rebuilt only for another scene or roster version. It therefore holds inactive
    // objects as well, and UpdateTracks checks activity each frame.
    if (candidatesScene_ == &scene && candidatesRoster_ == roster) return;
    candidatesScene_ = &scene;
    candidatesRoster_ = roster;
    candidates_.clear();
    for (const auto& object : scene.objects()) {
        if (IsTarget(*object)) candidates_.push_back(object.get());
    }
}

// Throws if the object is not followed. PickTarget returns only objects from the current tracks,
// so a target must come from it in the same frame.
const PlayerBot::Track& PlayerBot::TrackOf(const GameObject& object) const {
    const auto it = std::lower_bound(tracks_.begin(), tracks_.end(), &object,
                                     [](const auto& entry, const GameObject* o) { return entry.first < o; });
    if (it == tracks_.end() || it->first != &object) throw std::out_of_range("the bot follows no such object");
    return it->second;
}

// Measures each active target's velocity from its movement between consecutive frames. tracks_
// stays sorted by object address, which the binary searches here and in TrackOf depend on.
void PlayerBot::UpdateTracks(engine::Scene& scene) {
    const unsigned long long frame = engine::Time::frameCount();
    const float dt = engine::Time::deltaTime();
    FindCandidates(scene);
    for (const GameObject* candidate : candidates_) {
        const GameObject& object = *candidate;
        if (!object.activeSelf() || !object.activeInHierarchy()) continue;
        const Vector3 position = object.transform().position();
        const auto it = std::lower_bound(tracks_.begin(), tracks_.end(), &object,
                                         [](const auto& entry, const GameObject* o) { return entry.first < o; });
        if (it == tracks_.end() || it->first != &object) {
            // Inserting at the lower bound keeps the order. A velocity needs two sightings, so a
            // new track starts at rest.
            tracks_.emplace(it, &object, Track{position, engine::vec::zero, frame});
            continue;
        }
        Track& track = it->second;
        // Frames on which OnRender returned early, as in a pause or a weapon change before this
        // call, leave a gap. Dividing the movement over that gap by one frame's time would give
        // far too high a speed, so the track starts afresh.
        if (track.frame + 1 != frame) {
            track = Track{position, engine::vec::zero, frame};
            continue;
        }
        // Half old, half new: a bird flying steadily at 10 units a second is taken for 5, 7.5 and
        // then 8.75 on the frames after its first sighting.
        const Vector3 measured = (position - track.position) / dt;
        // A short memory smooths the turns of the flight.
        track.velocity = track.velocity * 0.5f + measured * 0.5f;
        track.position = position;
        track.frame = frame;
    }
    // Drops what was not seen active this frame, so PickTarget weighs only current positions.
    std::erase_if(tracks_, [frame](const auto& entry) { return entry.second.frame != frame; });
}

int PlayerBot::Coins() {
    if (!supplies_.coinsRead) supplies_.coins = Number(LocalDB::PlayerCoin());
    supplies_.coinsRead = true;
    return supplies_.coins;
}

const LocalDB::GunNumbers& PlayerBot::Guns() {
    if (!supplies_.gunsRead) supplies_.guns = LocalDB::ReturnGunNumbers();
    supplies_.gunsRead = true;
    return supplies_.guns;
}

// Takes the first owned firearm, in order of preference, that has ammunition or whose ammunition
// the coins can pay for. With weapon 4 empty, its ammunition at 100 and 80 coins in hand, the
// choice moves on to weapon 3. The slingshot is the fallback and needs neither.
int PlayerBot::ChooseWeapon() {
    const int coins = Coins();
    for (int index : kFirearmPreference) {
        const GunButtons* button = weaponButtons_[static_cast<size_t>(index)];
        if (!Owned(button)) continue;
        const size_t i = static_cast<size_t>(index);
        if (Guns().ammo[i] > 0 || coins >= Guns().ammoPrice[i]) return index;
    }
    return static_cast<int>(gunType::tirkaman);
}

void PlayerBot::SelectWeapon(int index) {
    GunButtons* button = weaponButtons_[static_cast<size_t>(index)];
    if (button) engine::EventSystem::Current().Click(button->gameObject());
    // Forces a fresh choice, since range and cost differ between slingshot and firearms.
    target_ = nullptr;
}

void PlayerBot::BuyAmmoWhenLow(int index) {
    if (index == static_cast<int>(gunType::tirkaman) || engine::Time::time() < nextAmmoPurchase_) return;
    const size_t i = static_cast<size_t>(index);
    GunButtons* button = weaponButtons_[i];
    if (!button || !button->BuyAmmoButton || !button->BuyAmmoButton->activeInHierarchy()) return;
    if (Guns().ammo[i] > kLowAmmo) return;
    if (Coins() < Guns().ammoPrice[i]) return;
    // A tap is delivered only at the start of the next frame, so the stored count may still read
    // low just after it; the half second of game time keeps the bot from buying again on the old
    // number.
    if (engine::EventSystem::Current().Click(*button->BuyAmmoButton)) nextAmmoPurchase_ = engine::Time::time() + 0.5;
    // The purchase changed the coins and the ammunition.
    supplies_ = Supplies{};
}

void PlayerBot::ReadWanted() {
    const GameState* state = GameState::Instance;
    if (!state) {
        wanted_ = {};
        return;
    }
    // A kind is wanted only while its kills are below the target: at 9 of 10 it is, at 10 of 10 no
    // longer.
    for (const BirdKind& bird : kBirdTable) wanted_[RowOf(bird)] = Number(bird.Killed()) < state->TargetCount(bird);
}

// Anything that is not a bird is treated like an award box, so callers must first make sure the
// object is a target at all.
bool PlayerBot::Needed(const GameObject& object) const {
    if (const BirdKind* bird = BirdTagged(object)) return wanted_[RowOf(*bird)];
    // Award boxes help while anything is still to be done.
    return std::find(wanted_.begin(), wanted_.end(), true) != wanted_.end();
}

// Picks the cheapest tracked target but holds on to the present one unless another is clearly
// better. A change of target costs a reaction pause and a new aiming error.
GameObject* PlayerBot::PickTarget(engine::Scene&, bool slingshot) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !look_) return nullptr;
    const Vector3 eye = camera->transform().position();
    const Vector3 facing = camera->transform().forward();
    std::optional<float> currentCost;
    GameObject* best = nullptr;
    float bestCost = 0.0f;
    for (const auto& [object, track] : tracks_) {
        GameObject* candidate = const_cast<GameObject*>(object);
        const float distance = engine::vec::Distance(track.position, eye);
        if (distance < 1.0f || (slingshot && distance > kSlingshotRange)) continue;
        // Distance weighs more for the slingshot: a bird 30 units away adds 45, against 9 for a
        // firearm.
        const float away = distance * (slingshot ? 1.5f : 0.3f);
        // A turn is never less than none, nor are the additions below: a bird that would not
        // beat the best so far even straight ahead is not weighed (the one in the sights always
        // is), first on its distance alone, then with what it is worth.
        const bool weighed = !best || candidate == target_;
        if (!weighed && !(Cost(0.0f, away, true, false) < bestCost)) continue;
        // A bird an eagle carries shrugs off stones.
        const engine::Transform* parent = candidate->transform().parent();
        if (slingshot && parent && parent->gameObject().CompareTag("eagle")) continue;
        const bool needed = Needed(*candidate);
        const bool award = candidate->CompareTag("Award");
        if (!weighed && !(Cost(0.0f, away, needed, award) < bestCost)) continue;
        const float cost = Cost(Degrees(facing, track.position - eye), away, needed, award);
        // Stays unset when the present target is gone, out of slingshot range or carried by an
        // eagle; the bot then switches without the margin below.
        if (candidate == target_) currentCost = cost;
        if (!best || cost < bestCost) {
            best = candidate;
            bestCost = cost;
        }
    }
    // Stay on the bird in the sights unless another is clearly easier.
    if (currentCost && *currentCost < bestCost + 20.0f) return target_;
    if (best != target_) {
        target_ = best;
        // A moment to find the new bird in the picture.
        pauseUntil_ = engine::Time::time() + random_.Range(hand_.reactionMin, hand_.reactionMax);
        Wobble();
    }
    return target_;
}

Vector3 PlayerBot::AimPoint(const GameObject& target, bool slingshot, float* tolerance) const {
    const engine::Camera* camera = engine::Camera::main();
    const Track& track = TrackOf(target);
    const float dt = engine::Time::deltaTime();
    // A firearm's shot is a straight ray, so the aim leads the bird by one frame of flight and
    // needs no correction for falling. Its tolerance stays 0, as PlayFirearm decides by its own
    // ray.
    if (!slingshot || !manager_) {
        const Vector3 eye = camera->transform().position();
        *tolerance = 0.0f;
        return engine::vec::Normalized(track.position + track.velocity * dt - eye);
    }
    // The stone leaves the pouch at the end of the throw, with the speed one physics step of
    // the throw's force gives it, and falls from there.
    const GameObject* weapon = manager_->GuunList[0].gunOBJ;
    const TirKaman* slingshotPart = PartOf<TirKaman>(weapon, slingshotPart_);
    Vector3 launch = camera->transform().position();
    float mass = 1.0f;
    float throwTime = 0.2f;
    if (slingshotPart) {
        if (slingshotPart->StonePos) launch = slingshotPart->StonePos->transform().position();
        if (slingshotPart->StoneParents && slingshotPart->StoneParents->transform().childCount() > 0) {
            const auto* first = PartOf<stone>(&slingshotPart->StoneParents->transform().GetChild(0)->gameObject(), firstStone_);
            // The first pooled stone stands for them all; its mass sets the launch speed, and
            // without one the mass is taken as 1.
            if (first && first->rg) mass = first->rg->mass;
        }
        if (slingshotPart->KamanAnimator && slingshotPart->KamanAnimator->controller()) {
            const auto* controller = slingshotPart->KamanAnimator->controller();
            const int state = controller->StateIndex("Throw");
            if (state >= 0) throwTime = controller->states()[static_cast<size_t>(state)].length;
        }
    }
    // Before the throw, its whole length still lies ahead, plus two frames. Once it is under way
    // only the rest counts: 0.15 s into a 0.2 s throw at 60 frames a second leaves 0.05 + 0.017 s.
    float untilLaunch = throwTime + 2.0f * dt;
    if (slingshotPart && slingshotPart->myState == TirKaman::state::throwing) {
        untilLaunch = std::max(0.0f, throwTime - static_cast<float>(engine::Time::time() - slingshotPart->lastShotTime)) + dt;
    }
    // Force times one physics step over mass: a force of 1000 for 0.02 s on a mass of 0.5 would
    // give 40 units a second.
    const float speed = TirKaman::kThrowSpeed * engine::Time::fixedDeltaTime() / mass;
    const Vector3 gravity = engine::Physics::gravity();
    float flight = engine::vec::Distance(track.position, launch) / speed;
    Vector3 need = track.position - launch;
    // Flight time depends on the meeting point and the meeting point on flight time, so each pass
    // refines one from the other, a fixed six times. Subtracting the fall raises the aim: a flight
    // of 0.5 s under a gravity of 9.8 needs about 1.2 units.
    for (int i = 0; i < 6; ++i) {
        const Vector3 meet = track.position + track.velocity * (untilLaunch + flight);
        need = meet - launch - gravity * (0.5f * flight * flight);
        flight = engine::vec::Magnitude(need) / speed;
    }
    // The tolerance is the angle the hit reach fills at this distance: about 1.4 degrees at 20
    // units, 0.6 at 45. The floor of 1 caps it near 27 degrees and avoids dividing by zero.
    const float distance = std::max(engine::vec::Magnitude(need), 1.0f);
    *tolerance = glm::degrees(std::atan(kStoneHitReach / distance));
    return engine::vec::Normalized(need);
}

// Turns by at most the hand's speed times the frame's time: at 120 degrees a second and 60 frames,
// 2 degrees a frame. Yaw is 0 along +z and 90 along +x; the clamp keeps rounding from pushing asin
// outside its domain.
void PlayerBot::TurnTowards(const Vector3& direction) {
    if (!look_) return;
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    const float pitch = glm::degrees(std::asin(std::clamp(direction.y, -1.0f, 1.0f)));
    const float step = hand_.turnSpeed * engine::Time::deltaTime();
    // Only yaw wraps: from 170 to -170 the difference of -340 becomes a turn of 20.
    const float dy = std::clamp(WrapSigned(yaw - look_->yaw()), -step, step);
    const float dp = std::clamp(pitch - look_->pitch(), -step, step);
    look_->SetLook(look_->yaw() + dy, look_->pitch() + dp);
}

void PlayerBot::PlayFirearm(const GameObject* target) {
    const engine::Camera* camera = engine::Camera::main();
    const GameObject* weapon = manager_->GuunList[static_cast<size_t>(manager_->lastSelectedGun)].gunOBJ;
    const Gun* gun = PartOf<Gun>(weapon, firearm_);
    if (!camera || !gun) return;
    // The press is held for one frame only; returning here means the next press comes on a later
    // frame at the earliest.
    if (holding_ && !gun->RepeatGun) {
        // A single-shot weapon is tapped: released the frame after its press.
        Release();
        return;
    }
    engine::RaycastHit hit;
    const engine::Transform& view = camera->transform();
    // Tests where the camera really points, not where the bot means to aim. Another needed target
    // that crosses the sights is shot as well. IsTarget has to come before Needed, which would
    // otherwise accept scenery while any kind is still wanted.
    const bool onTarget = engine::Physics::Raycast(view.position(), view.forward(), hit, Gun::kRange, gun->GunShotMask) &&
                          (&hit.collider->gameObject() == target || (IsTarget(hit.collider->gameObject()) &&
                                                                      Needed(hit.collider->gameObject())));
    const int type = static_cast<int>(gun->MyGunType);
    const bool canFire = type >= 0 && static_cast<size_t>(type) < Guns().ammo.size()
                             ? Guns().ammo[static_cast<size_t>(type)] > 0
                             : LocalDB::ReturnCurrentGunAmmu(gun->MyGunType) > 0;
    if (onTarget && canFire) {
        // A repeating gun stays pressed while on target; the delay between shots is checked only
        // for a new press.
        if (!holding_ && engine::Time::time() >= static_cast<double>(gun->timeToShot) + gun->delayBetweenShots) Press();
    } else {
        Release();
    }
}

// Follows the slingshot's own state: a press while idle draws, a release while ready throws. In
// its other states the bot waits.
void PlayerBot::PlaySlingshot(const GameObject* target, float aimError, float tolerance) {
    const GameObject* weapon = manager_->GuunList[0].gunOBJ;
    const TirKaman* slingshot = PartOf<TirKaman>(weapon, slingshotPart_);
    if (!slingshot || manager_->lastSelectedGun != 0) return;
    const float now = static_cast<float>(engine::Time::time());
    switch (slingshot->myState) {
        case TirKaman::state::idle:
            if (holding_) {
                // The draw came too soon and was not taken; let go and draw again.
                Release();
            } else if (target && now >= slingshot->lastShotTime + TirKaman::kRedrawDelay + engine::Time::deltaTime() &&
                       engine::Time::time() >= drawAfter_) {
                Press();
            }
            break;
        case TirKaman::state::ready:
            if (!slingshot->CurrentStone) {
                // Nothing in the pouch: the pool is out of stones for now.
                Release();
            } else if (holding_ && target && aimError <= tolerance) {
                Release();
                // A breath before the next draw, and the hand settles a little differently.
                drawAfter_ = engine::Time::time() + random_.Range(hand_.breathMin, hand_.breathMax);
                Wobble();
            }
            break;
        default:
            break;
    }
}

// The offsets stay until the next call, so the aim is off by a steady amount and does not tremble
// from frame to frame.
void PlayerBot::Wobble() {
    wobbleYaw_ = random_.Range(-hand_.aimWobble, hand_.aimWobble);
    wobblePitch_ = random_.Range(-hand_.aimWobble, hand_.aimWobble);
}

// Gives a new aiming error after each random steady spell, whether or not the button is down. A
// steadyMax of 0 turns this off, leaving the changes made on a new target or after a throw.
void PlayerBot::WaverWhileHolding() {
    if (hand_.steadyMax <= 0.0f || engine::Time::time() < steadyUntil_) return;
    Wobble();
    steadyUntil_ = engine::Time::time() + random_.Range(hand_.steadyMin, hand_.steadyMax);
}

void PlayerBot::Press() {
    if (holding_ || !fireButton_) return;
    // Records whether the event system took the press; after a refusal holding_ stays false and a
    // later frame can try again.
    holding_ = engine::EventSystem::Current().PressDown(*fireButton_);
}

void PlayerBot::Release() {
    // Releases only what Press had accepted, so callers may call this freely.
    if (!holding_ || !fireButton_) return;
    engine::EventSystem::Current().Release(*fireButton_);
    holding_ = false;
}
