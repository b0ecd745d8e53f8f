// Guest sign-in for the headless runner.
#include "game/guest_sign_in.h"

#include <chrono>
#include <thread>

#include "accounts/guest.h"
#include "menus/panel_navigator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/local_db.h"

namespace {

// The exchange gives up after 30 s; a little more lets its failure be shown.
constexpr auto kLongestWait = std::chrono::seconds(35);
// Between frames while the answer is awaited, so the wait does not spin a core.
constexpr auto kPause = std::chrono::milliseconds(2);

Guest* FindGuest() {
    engine::Scene* scene = engine::Engine::Current().activeScene();
    if (!scene) return nullptr;
    for (const auto& object : scene->objects()) {
        if (Guest* guest = object->GetComponent<Guest>()) return guest;
    }
    return nullptr;
}

}  // namespace

bool SignInAsGuest(const std::function<void()>& step) {
    Guest* guest = FindGuest();
    if (!guest || !panelNavigator::Instance) {
        engine::Debug::LogError("Guest sign-in: the menu has no sign-in choice");
        return false;
    }
    panelNavigator::Instance->ShowThisPanel(PanelsType::Guest);
    guest->GuestInvoker();
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (guest->IsSigningIn() && std::chrono::steady_clock::now() < until) {
        step();
        std::this_thread::sleep_for(kPause);
    }
    return LocalDB::IsLogin() == "1";
}
