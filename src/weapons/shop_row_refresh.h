// ShopRowRefresh: brings a panel's weapon shop buttons up to date each time the panel is shown,
// so that states and prices changed elsewhere (a purchase in a level, a new group) are current.
#pragma once

#include <vector>

#include "platform/core/component.h"

class GunsBtnInMenu;

class ShopRowRefresh : public engine::Component {
public:
    std::vector<GunsBtnInMenu*> buttons;

    void OnEnable() override;
};
