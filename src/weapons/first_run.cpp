// The Initializer and its records from the weapons content.
#include "weapons/first_run.h"

#include "platform/core/game_object.h"
#include "weapons/weapon_catalog.h"
#include "state/initializer.h"

// Creates the Initializer object and fills it from the loaded weapons content: the starting coin
// count, then one gun record per content record, in the same order. The values arrive after
// AddComponent, so the component cannot use them while it is being added.
void BuildInitializer(SceneContext& ctx) {
    Initializer& initializer = ctx.scene.CreateObject("Initializer").AddComponent<Initializer>();
    initializer.DefaultCoinCount = ctx.content.weapons.DefaultCoinCount;
    for (const WeaponRecord& record : ctx.content.weapons.InitGunList) {
        Initializer::InitialGunClass gun;
        gun.GunType = record.GunType;
        gun.DefaultAmmu = record.DefaultAmmu;
        gun.DefaultState = record.DefaultState;
        gun.price = record.price;
        gun.unlockGroup = record.unlockGroup;
        gun.AmmoPrice = record.AmmoPrice;
        initializer.InitGunList.push_back(gun);
    }
}
