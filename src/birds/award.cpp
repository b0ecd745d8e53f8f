// Award: falling and spinning, and the three rewards.
#include "birds/award.h"

#include <string>

#include "birds/particle_runner.h"
#include "menus/audio_player.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/int_parse.h"
#include "platform/physics/collider.h"
#include "state/local_db.h"

namespace {

void Play(int sound) {
    if (AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(sound);
}

}  // namespace

// Drops any pointer carried over from the template, so a copy cannot move the template's
// transform; OnEnable then takes the copy's own.
void Award::OnCloned(const engine::CloneMap&) { thisTransform = nullptr; }

// Update uses this pointer without a check, so it has to be set before the first frame's movement.
void Award::OnEnable() { thisTransform = &transform(); }

void Award::Update() {
    const float dt = engine::Time::deltaTime();
    // The spin below is about the box's own up axis, which leaves its down axis unchanged, so the
    // box falls in a straight line while turning.
    thisTransform->Translate(engine::vec::down * (kFallSpeed * dt), engine::Space::Self);
    thisTransform->Rotate({0.0f, kSpinSpeed * dt, 0.0f}, engine::Space::Self);
}

void Award::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("stone")) DestroyAward();
}

void Award::AddExtraSeconds() {
    const auto left = engine::ParseInt(LocalDB::CurrentTime());
    const std::string levelText = LocalDB::LevelTime();
    const auto full = engine::ParseInt(levelText);
    // An unreadable value leaves the stored time as it was; DestroyAward still removes the box.
    if (!left || !full) {
        engine::Debug::LogError("Time box: the stored CurrentTime or LevelTime is not a whole number");
        return;
    }
    // Widened before adding, so a stored time near the integer limit cannot overflow.
    const long long raised = static_cast<long long>(*left) + kExtraSeconds;
    // The time left never exceeds the level's full time.
    if (*full < raised) {
        // With a full time of 60, 57 seconds left would become 62 and is stored as 60, while 50
        // becomes 55.
        LocalDB::CurrentTime(levelText);
    } else {
        LocalDB::CurrentTime(std::to_string(raised));
    }
}

void Award::DestroyAward() {
    // Collected once: a second hit in the same moment finds the box already gone.
    if (!gameObject().activeInHierarchy()) return;
    Play(kCollectSound);
    switch (myType) {
        case AwardBoxType::time: AddExtraSeconds(); break;
        case AwardBoxType::score: LocalDB::ChangeCurrentPlayerScore("+5"); break;
        case AwardBoxType::explode:
            if (ParticleRunner::Instanse) ParticleRunner::Instanse->RunExplosionParticle(transform().position());
            // Outside the check above, so the explosion is heard even in a scene with no particle
            // runner.
            Play(kExplosionSound);
            break;
    }
    // Switched off, not destroyed: this is the state the guard at the top tests, so a second call
    // gives no second reward.
    gameObject().SetActive(false);
}
