// GroupSelectPanel: the group panel of the menu. It shows one group of levels at a time with
// arrows to the next and previous one, a lock over a group not yet open, the button on to its
// levels for an open one, and the weapon shop, whose offers depend on the group shown.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "state/ui_type.h"

namespace engine {
class GameObject;
}
class GunsBtnInMenu;

class GroupSelectPanel : public engine::Component {
public:
    int CurrentGroup = 0;
    engine::GameObject* selectButton = nullptr;  // on to the level panel; only for an open group
    std::vector<GunsBtnInMenu*> AllGunsButton;
    std::vector<engine::GameObject*> AllGroupImages;  // one per group; their number is the groups'
    engine::GameObject* LockLayer = nullptr;          // over a group that is not open

    void OnEnable() override;
    void OnDisable() override;

    // Bound to the arrows; they stop at the first and last group.
    void ShowNextGroup();
    void ShowPreviosGroup();
    void ShowThisGroupInfo(int GroupNo);
    void UpdateGunsState();
    void OnUIChange(UIType type, const std::string& value);
};
