// Confirm: the panel that asks before a weapon is bought in the shop, and then buys it through
// the shop button that asked.
#pragma once

#include <vector>

#include "platform/core/component.h"

class GunsBtnInMenu;

class Confirm : public engine::Component {
public:
    static Confirm* Instanse;

    int GunIndex = 0;
    std::vector<GunsBtnInMenu*> GunList;

    void Start() override;
    void OnDestroy() override;

    void GetGunIndex(int index);
    // Buys through the button at GunIndex, then hides the panel.
    void Yes();
    void No();
};
