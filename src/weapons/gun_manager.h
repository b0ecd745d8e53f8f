// GunManager: the weapons of the level scene, their ammunition for the level and the changes
// between them.
#pragma once

#include "platform/core/component.h"

class GunManager : public engine::Component {
public:
    static GunManager* Instanse;

    void Awake() override;
    void OnDestroy() override;

    // Gives every weapon its starting ammunition for the level.
    void InitDeffaultGun();
};
