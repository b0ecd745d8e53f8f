// GraphicBank's registration on its first frame.
#include "menus/graphic_bank.h"

#include "platform/core/game_object.h"

// Keeps the first holder across scene changes; a later one destroys its own object, and its
// OnDestroy leaves Instance alone.
GraphicBank* GraphicBank::Instance = nullptr;

void GraphicBank::Start() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void GraphicBank::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
