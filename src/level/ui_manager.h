// UIManager: the in-game display of the level scene and its result panel.
#pragma once

#include "platform/core/component.h"

class UIManager : public engine::Component {
public:
    static UIManager* Instance;

    void Awake() override;
    void OnDestroy() override;

    // Opens the result panel for a won or lost level.
    void ShowFinishUI(bool win);

    // The result last shown, for the headless game's summary: -1 none, 0 lost, 1 won.
    int shownResult = -1;
};
