// BusyButton: an account form's send button. While a server exchange shows the waiting
// indicator the button is drawn disabled and its label says so, so a player sees the request
// is on its way.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class BusyButton : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    std::string idleText;
    std::string busyText = "Please wait...";

    void Update() override;
};
