// LevelSelectPanel: the level panel of the menu. It shows the picture of the stored group and
// fills its fifteen level buttons from the level progress document; a click on the open level
// stores the level and loads the level scene.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace engine {
class GameObject;
}
class levelButton;

class LevelSelectPanel : public engine::Component {
public:
    std::vector<engine::GameObject*> AllGroupImages;  // one per group
    std::vector<levelButton*> AllLevelButtons;        // one per level of a group, in order

    void OnEnable() override;

    void ShowGroupLevelInfo(int GroupNo);
    // Starts the level of the stored group when it is the open one.
    void LoadThisLevel(int levelIndex);
};

// The stored group number, held to the groups there are (a damaged value shows group 0).
int StoredGroupNumber(int groups);
// Shows picture `index` of `pictures` and hides the others.
void ShowOnlyPicture(const std::vector<engine::GameObject*>& pictures, int index);
