// UpdatePanel: the prompt that a newer version of the game exists. A forced update has no
// postpone button.
#pragma once

#include "platform/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}

class UpdatePanel : public engine::Component {
public:
    static UpdatePanel* Instance;

    engine::Button* updateButton = nullptr;
    engine::Button* LaterButton = nullptr;
    engine::Text* Massage = nullptr;
    engine::GameObject* PanelParent = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows the prompt, with the postpone button unless the stored update is forced.
    void ShowUpdate();
    // Bound to the postpone button: hides the prompt.
    void HideUpdate();
};
