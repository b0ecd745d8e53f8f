// GunManager: level ammunition, weapon changes and the fire button.
#include "weapons/gun_manager.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "state/local_db.h"
#include "weapons/gun.h"
#include "weapons/tir_kaman.h"

// Holds the level's weapons, switches between them and passes the fire button to the selected one.
// Awake publishes the instance and listens for purchases, and both Start and a purchase run
// InitDeffaultGun. ShowThisGun checks a request and starts the ChangeGun coroutine, which lowers
// one weapon and raises the other. While it runs, Changing blocks further changes and the fire
// button; lastSelectedGun names the weapon that gets presses and releases.
GunManager* GunManager::Instanse = nullptr;

namespace {

// One frame's step of a pose change: a component-wise blend of the Euler angles.
engine::Vector3 Step(const engine::Vector3& from, const engine::Vector3& to, float loadSpeed) {
    // The fraction is capped at 1 so that a long frame lands on the target, not past it. At speed
    // 10, a frame of 0.02 s covers 20 percent of the remaining angle, and one of 0.2 s covers all
    // of it.
    const float t = std::min(1.0f, engine::Time::deltaTime() * loadSpeed);
    return from + (to - from) * t;
}

bool IsFirearmTag(const engine::GameObject& object) {
    return object.CompareTag(GunManager::kShotgunTag) || object.CompareTag(GunManager::kColtTag) ||
           object.CompareTag(GunManager::kAk47Tag) || object.CompareTag(GunManager::kM4Tag);
}

}  // namespace

void GunManager::Awake() {
    Instanse = this;
    LocalDB::OnGunBoughtDuringLevel.Add(this, &GunManager::GunBought);
}

void GunManager::Start() { InitDeffaultGun(); }

void GunManager::OnDestroy() {
    LocalDB::OnGunBoughtDuringLevel.Remove(this, &GunManager::GunBought);
    // Awake overwrites the pointer without a test, so an older manager that ends later must not
    // clear the newer one's entry.
    if (Instanse == this) Instanse = nullptr;
}

void GunManager::GunBought(gunType /*bought*/) {
    // A manager that a later one has replaced still hears the event but must not write the level
    // ammunition again.
    if (Instanse == this) InitDeffaultGun();
}

void GunManager::InitDeffaultGun() {
    engine::Debug::Log("InitDeffaultGun");
    for (Guns& entry : GuunList) {
        LocalDB::SetGunAmmu(entry.myType, std::to_string(entry.Ammu));
        // An entry without an object still gets its ammunition set; only the poses are skipped.
        if (!entry.gunOBJ) continue;
        entry.UpLocalEU = entry.gunOBJ->transform().localEulerAngles();
        entry.DownLocalEu = entry.UpLocalEU;
        // The lowered pose is the raised one tipped by 90 degrees about x. The sum is left
        // unwrapped: a raised 350 gives 440, so the blend covers 90 degrees and not 270.
        entry.DownLocalEu.x += 90.0f;
    }
}

void GunManager::ShowThisGun(int index) {
    // A request made during a change is dropped, not queued.
    if (Changing || index == lastSelectedGun) return;
    // The null test matters as much as the range, because ChangeGun dereferences the arriving
    // object without testing it.
    if (index < 0 || index >= static_cast<int>(GuunList.size()) || !GuunList[static_cast<size_t>(index)].gunOBJ) {
        engine::Debug::LogError("GunManager.ShowThisGun: there is no weapon " + std::to_string(index));
        return;
    }
    lastSelectedGun = index;
    StartCoroutine(ChangeGun(index));
}

engine::Routine GunManager::ChangeGun(int NIndex) {
    Changing = true;
    const size_t incoming = static_cast<size_t>(NIndex);
    // The list size stands for "no weapon is up", in which case the lowering half is skipped.
    size_t outgoing = GuunList.size();
    for (size_t i = 0; i < GuunList.size(); ++i) {
        // The leaving weapon is found by its active object, since lastSelectedGun already names
        // the arriving one.
        if (GuunList[i].gunOBJ && GuunList[i].gunOBJ->activeSelf()) {
            outgoing = i;
            break;
        }
    }

    if (outgoing < GuunList.size()) {
        engine::GameObject& leaving = *GuunList[outgoing].gunOBJ;
        if (leaving.CompareTag(kTirkamanTag)) {
            if (auto* slingshot = leaving.GetComponent<TirKaman>()) slingshot->Reset();
        }
        // The pose is kept here rather than read back from the transform, whose Euler angles
        // come back wrapped into [0, 360) and would blend the long way round.
        engine::Vector3 angles = GuunList[outgoing].UpLocalEU;
        leaving.transform().SetLocalEulerAngles(angles);
        double start = engine::Time::time();
        // Time ends this loop, not the angle reached. A LoadTime of 0 skips it.
        while (engine::Time::time() < start + GuunList[outgoing].LoadTime) {
            angles = Step(angles, GuunList[outgoing].DownLocalEu, GuunList[outgoing].LoadSpeed);
            leaving.transform().SetLocalEulerAngles(angles);
            co_await engine::NextFrame{};
        }
        // Each step covers a fraction of what remains, so the loop can end short of the target;
        // the exact pose is set before the object is hidden.
        leaving.transform().SetLocalEulerAngles(GuunList[outgoing].DownLocalEu);
        leaving.SetActive(false);
    }

    engine::GameObject& arriving = *GuunList[incoming].gunOBJ;
    arriving.SetActive(true);
    engine::Vector3 angles = GuunList[incoming].DownLocalEu;
    // Set in the same frame as the activation, with no wait between, so the weapon rises from
    // below instead of first appearing in an earlier pose.
    arriving.transform().SetLocalEulerAngles(angles);
    const double start = engine::Time::time();
    while (engine::Time::time() < start + GuunList[incoming].LoadTime) {
        angles = Step(angles, GuunList[incoming].UpLocalEU, GuunList[incoming].LoadSpeed);
        arriving.transform().SetLocalEulerAngles(angles);
        co_await engine::NextFrame{};
    }
    arriving.transform().SetLocalEulerAngles(GuunList[incoming].UpLocalEU);
    // The coroutine has to get this far: if it were ended early, Changing would stay true and
    // later changes, presses and releases would be ignored.
    Changing = false;
}

void GunManager::GunShot_Pressed() {
    if (Changing) return;
    if (lastSelectedGun < 0 || lastSelectedGun >= static_cast<int>(GuunList.size())) return;
    engine::GameObject* weapon = GuunList[static_cast<size_t>(lastSelectedGun)].gunOBJ;
    if (!weapon) return;
    if (weapon->CompareTag(kTirkamanTag)) {
        // The slingshot gets Ready on the press and Shot on the release in GunShot_Up, whereas a
        // firearm shoots on the press.
        if (auto* slingshot = weapon->GetComponent<TirKaman>()) slingshot->Ready();
    } else if (IsFirearmTag(*weapon)) {
        if (auto* gun = weapon->GetComponent<Gun>()) gun->Shot();
    }
}

void GunManager::GunShot_Up() {
    if (Changing) return;
    if (lastSelectedGun < 0 || lastSelectedGun >= static_cast<int>(GuunList.size())) return;
    engine::GameObject* weapon = GuunList[static_cast<size_t>(lastSelectedGun)].gunOBJ;
    if (!weapon) return;
    if (weapon->CompareTag(kTirkamanTag)) {
        if (auto* slingshot = weapon->GetComponent<TirKaman>()) slingshot->Shot();
    } else if (weapon->CompareTag(kAk47Tag) || weapon->CompareTag(kM4Tag)) {
        // The weapon stops at the end of its current recoil, where ShotHitAnim reads this flag.
        // The shotgun and the colt get nothing on release.
        if (auto* gun = weapon->GetComponent<Gun>()) gun->StopRepeatShooting = true;
    }
}

// Gives one count per GuunList entry in list order, so a position in the result matches the
// weapon's index. An entry without an object, or with neither component, still adds a 0 to keep
// the positions aligned.
std::vector<int> GunManager::ShotsPerWeapon() const {
    std::vector<int> shots;
    for (const Guns& entry : GuunList) {
        int count = 0;
        if (entry.gunOBJ) {
            if (const auto* slingshot = entry.gunOBJ->GetComponent<TirKaman>()) count = slingshot->stonesThrown();
            if (const auto* gun = entry.gunOBJ->GetComponent<Gun>()) count = gun->shotsFired();
        }
        shots.push_back(count);
    }
    return shots;
}
