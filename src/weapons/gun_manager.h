// GunManager: the player's five weapons in the level scene. It gives every weapon its starting
// ammunition for the level, keeps track of the selected weapon, animates the change from one
// weapon to the next (the old one lowered, the new one raised), and turns the fire button's
// press and release into the selected weapon's action. The weapon kind is told by the weapon
// object's tag.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "state/gun_types.h"

namespace engine {
class GameObject;
}

class GunManager : public engine::Component {
public:
    // One weapon, as the scene sets it up. The list index is the weapon's gunType number.
    struct Guns {
        gunType myType = gunType::none;
        engine::GameObject* gunOBJ = nullptr;
        engine::Vector3 UpLocalEU{0.0f, 0.0f, 0.0f};    // raised pose, local Euler angles
        engine::Vector3 DownLocalEu{0.0f, 0.0f, 0.0f};  // lowered pose: raised + 90 on x
        float LoadTime = 0.0f;   // seconds of each half of a change
        float LoadSpeed = 0.0f;  // per second, of the per-frame interpolation
        int Ammu = 0;            // ammunition at the start of each level play
    };

    // Object tags of the weapons.
    static constexpr const char* kTirkamanTag = "Tirkaman";
    static constexpr const char* kShotgunTag = "TwoBarrle";
    static constexpr const char* kColtTag = "colt";
    static constexpr const char* kAk47Tag = "Ak47";
    static constexpr const char* kM4Tag = "M4";

    static GunManager* Instanse;

    std::vector<Guns> GuunList;
    bool Changing = false;
    int lastSelectedGun = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sets the level's ammunition of every weapon and takes every weapon's current pose as its
    // raised pose.
    void InitDeffaultGun();
    // Asks for a change to the weapon at `index`; dropped while a change runs or when it is
    // the selected weapon already.
    void ShowThisGun(int index);
    void GunShot_Pressed();
    void GunShot_Up();

    // Shots fired by each weapon of GuunList in this level play (stones thrown by the
    // slingshot, cartridges fired by a firearm), in list order.
    std::vector<int> ShotsPerWeapon() const;

private:
    engine::Routine ChangeGun(int NIndex);
    // A weapon bought during the level: every weapon's level ammunition is set again.
    void GunBought(gunType bought);
};
