// Gun: shots, the recoil that paces automatic fire, and what the shot's ray hits.
#include "weapons/gun.h"

#include "birds/award.h"
#include "kinds/bird_table.h"
#include "menus/audio_player.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/keyboard.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "state/local_db.h"

namespace {

// Turns a shot request into a spent cartridge, a recoil and a possible hit. Shot applies the
// single-shot delay and starts StartShooting, which checks the ammunition, starts ShotHitAnim and
// casts the ray. For an automatic weapon ShotHitAnim calls Shot again at its end, unless
// GunManager has set StopRepeatShooting on release. FirstPos is the position each recoil starts
// from and returns to.
void PlaySound(int index) {
    if (AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(index);
}

}  // namespace

void Gun::OnEnable() {
    // The rest position is taken once. A weapon switched off in the middle of a recoil would
    // otherwise record the displaced position at its next enable and drift.
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    FirstPos = transform().localPosition();
}

void Gun::Update() {
    // The keyboard's test key fires straight away, past the weapon manager.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Shot();
}

void Gun::Shot() {
    const float now = static_cast<float>(engine::Time::time());
    // timeToShot holds the time of the last accepted request: with a delay of 0.5, a shot at 10.0
    // blocks single shots until 10.5. Automatic weapons skip the test, as the recoil paces them.
    if (!RepeatGun && now < timeToShot + delayBetweenShots) return;
    timeToShot = now;
    StartCoroutine(StartShooting());
}

engine::Routine Gun::StartShooting() {
    // No recoil starts without ammunition, and the recoil is what repeats automatic fire, so an
    // emptied weapon plays this sound once and stops.
    if (LocalDB::ReturnCurrentGunAmmu(MyGunType) <= 0) {
        PlaySound(kEmptySound);
        co_return;
    }
    StartCoroutine(ShotHitAnim());
    // Clearing the flag after the recoil has started is in time, because the recoil waits at least
    // two frames before it reads it.
    StopRepeatShooting = false;
    LocalDB::ChangeGunAmmu(MyGunType, "-1");
    ++shotsFired_;
    PlaySound(SndIndex);
    if (GunFire) GunFire->SetActive(true);
    HitWhatTheCameraSees();
}

void Gun::HitWhatTheCameraSees() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    engine::RaycastHit hit;
    // A miss ends here with the cartridge already spent.
    if (!engine::Physics::Raycast(view.position(), view.forward(), hit, kRange, GunShotMask)) return;
    engine::GameObject& target = hit.collider->gameObject();
    engine::Debug::Log("die " + target.name());
    if (BirdTagged(target)) {
        if (auto* bird = target.GetComponent<Shootable>()) bird->Die();
    } else if (target.CompareTag("Award")) {
        if (auto* box = target.GetComponent<Award>()) box->DestroyAward();
    }
}

engine::Routine Gun::ShotHitAnim() {
    engine::Transform& body = transform();
    body.SetLocalPosition(FirstPos);
    const engine::Vector3 rest = FirstPos;
    const engine::Vector3 recoil = FirstPos - engine::Vector3(0.0f, 0.0f, winceAmount);

    float left = 0.0f;
    // The loop relies on MoveTowards landing exactly on its target. A recoil of 0.1 at speed 2
    // with frames of 0.02 s moves 0.04, 0.04 and then 0.02.
    do {
        const engine::Vector3 next = engine::vec::MoveTowards(
            body.localPosition(), recoil, engine::Time::deltaTime() * GunAnimaSpeed_Back);
        body.SetLocalPosition(next);
        left = engine::vec::Distance(next, recoil);
        co_await engine::NextFrame{};
    } while (left > 0.0f);

    do {
        const engine::Vector3 next = engine::vec::MoveTowards(
            body.localPosition(), rest, engine::Time::deltaTime() * GunAnimaSpeed_Front);
        body.SetLocalPosition(next);
        left = engine::vec::Distance(next, rest);
        co_await engine::NextFrame{};
    } while (left > 0.0f);

    if (GunFire) GunFire->SetActive(false);
    // The flag is read only here, so a release during the recoil lets the animation finish and
    // prevents the next shot.
    if (RepeatGun && !StopRepeatShooting) Shot();
}
