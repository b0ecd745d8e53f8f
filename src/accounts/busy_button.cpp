// Send buttons that show a running exchange.
#include "accounts/busy_button.h"

#include "menus/main_loading.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void BusyButton::Update() {
    // Without a MainLoading the button counts as idle.
    const bool busy = MainLoading::Instance && MainLoading::Instance->IsLoadingActive();
    if (button) button->interactable = !busy;
    const std::string& shown = busy ? busyText : idleText;
    // Compared first, since this runs on every update and the text seldom changes.
    if (label && label->text != shown) label->text = shown;
}
