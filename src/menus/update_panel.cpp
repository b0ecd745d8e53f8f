// The update prompt.
#include "menus/update_panel.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "state/local_db.h"

// Shows and hides the update prompt, leaving out the postpone button when LocalDB::IsForce() is 1;
// Instance holds the panel that woke last, and a destroyed panel clears it only while still held
// there.
UpdatePanel* UpdatePanel::Instance = nullptr;

void UpdatePanel::Awake() { Instance = this; }

void UpdatePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UpdatePanel::ShowUpdate() {
    if (PanelParent) PanelParent->SetActive(true);
    if (LaterButton) LaterButton->gameObject().SetActive(LocalDB::IsForce() != 1);
}

void UpdatePanel::HideUpdate() {
    if (PanelParent) PanelParent->SetActive(false);
}
