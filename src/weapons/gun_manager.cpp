// GunManager: registration and the level's starting ammunition.
#include "weapons/gun_manager.h"

#include "platform/core/log.h"

GunManager* GunManager::Instanse = nullptr;

void GunManager::Awake() { Instanse = this; }

void GunManager::OnDestroy() {
    if (Instanse == this) Instanse = nullptr;
}

void GunManager::InitDeffaultGun() { engine::Debug::Log("GunManager.InitDeffaultGun"); }
