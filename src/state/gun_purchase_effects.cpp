// What a weapon purchase sets off beyond the store: the purchase sound, in the level scene the
// announcement and the weapons' ammunition for the level, and the upload of the progress.
// Each component may be absent (another scene, or not created yet); then its step is skipped.
#include <string>

#include "menus/audio_player.h"
#include "platform/core/scene_manager.h"
#include "server/level_scores.h"
#include "state/local_db.h"
#include "weapons/gun_manager.h"

namespace {

constexpr int kPurchaseSound = 10;
constexpr const char* kLevelScene = "Main";

}  // namespace

void LocalDB::AfterGunPurchase(gunType bought) {
    if (AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(kPurchaseSound);
    if (engine::SceneManager::ActiveSceneName() == kLevelScene) {
        OnGunChanged.Raise(bought, std::string());
        if (GunManager::Instanse) GunManager::Instanse->InitDeffaultGun();
    }
    // A refused upload here must not send the player back to login.
    if (LevelScores::Instance) LevelScores::Instance->CallSetScore(false);
}
