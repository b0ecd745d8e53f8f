// Initializer: the first run of a new installation. It writes the default of every field the
// game relies on, builds the gun inventory and level progress documents, and marks the store
// as initialised under "AppInit"; on every later start it writes nothing. It must be created
// before every other component of the start scene, which read the store while they are created.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "state/gun_types.h"
#include "state/ui_type.h"

class Initializer : public engine::Component {
public:
    // One weapon of the gun inventory document as a new installation has it.
    struct InitialGunClass {
        gunType GunType = gunType::tirkaman;
        int DefaultAmmu = 0;
        gunState DefaultState = gunState::locked;
        int price = 0;
        int unlockGroup = 0;
        int AmmoPrice = 0;
    };

    static Initializer* Instance;

    // The coin balance of a new installation, as integer text.
    std::string DefaultCoinCount = "0";
    // In the order of the document's entries.
    std::vector<InitialGunClass> InitGunList;

    void Awake() override;
    void OnDestroy() override;

    // The default fields (also the reset at sign-out): coins, selection, account, counters,
    // settings, as one group. Leaves "AppInit" and both documents alone. False when the store
    // did not keep them (nothing of them is kept then).
    bool MakeDefaultFields();
    // Set when this start found a sign-in whose token could not be opened and cleared it.
    bool SignInForgotten = false;
    void MakeGunJson();
    void MakeGroupLevelInfo();
    void ListenToUIChange(UIType uiType, const std::string& str);

    static constexpr const char* kAppInitKey = "AppInit";

private:
    void ForgetUnreadableSignIn();
};
