// PanelID: marks a scene object as a panel of a kind, with its place in navigation and the panel
// the back key returns to from it.
#pragma once

#include "menus/panel_types.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class PanelID : public engine::Behaviour<PanelID> {
public:
    PanelsType MyPanelType = PanelsType::none;
    engine::GameObject* PreviousPanel = nullptr;
    PanelStateType panelStatType = PanelStateType::none;

    void OnCloned(const engine::CloneMap& map) override { PreviousPanel = map.Map(PreviousPanel); }
};
