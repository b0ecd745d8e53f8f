// FirebaseNotificationController: the dependency check, push handlers and the four events.
#include "services/firebase_notification_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using engine::sdk::DependencyStatus;
using engine::sdk::Firebase;

// Connects the game to Firebase for push messages and named analytics events. Start hands over the
// push settings and begins an asynchronous dependency check, whose result decides whether the
// token and message handlers are added and collection is switched on. Handlers are registered
// under the component's address as key, and OnDestroy removes them by that same key. The event
// methods go through Log and do not wait for the check.
FirebaseNotificationController* FirebaseNotificationController::Instance = nullptr;

void FirebaseNotificationController::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void FirebaseNotificationController::OnDestroy() {
    if (Instance != this) return;
    // At shutdown the engine or the Firebase system may already be gone, so both are looked up in
    // a way that allows for null instead of through Firebase::Current.
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        if (Firebase* service = engine->FindSystem<Firebase>()) service->RemoveHandlers(this);
    }
    Instance = nullptr;
}

void FirebaseNotificationController::Start() {
    if (Instance != this) return;
    Firebase& service = Firebase::Current();
    // Both settings are in place before the check starts, since its continuation may run at any
    // time after that.
    service.pushUrl = pushUrl;
    service.applicationId = pushApplicationId;
    Firebase* target = &service;
    const void* key = this;
    // The lambda captures the service and the key but not the component itself.
    // DependenciesChecked is static and passes the key on without dereferencing it, so it touches
    // no member from another thread.
    service.CheckAndFixDependenciesAsync(
        [target, key](DependencyStatus status) { DependenciesChecked(target, key, status); });
}

void FirebaseNotificationController::DependenciesChecked(Firebase* service, const void* key, DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        service->AddTokenReceived(key, &OnTokenReceived);
        service->AddMessageReceived(key, &OnMessageReceived);
        service->SetAnalyticsCollectionEnabled(true);
        return;
    }
    // On this path no handler is added and the collection switch is left as it was.
    engine::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") + engine::sdk::Name(status));
}

void FirebaseNotificationController::OnTokenReceived(const std::string& /*token*/) {
    // The token itself stays out of the log.
    engine::Debug::LogWarning("Received Registration Token");
}

void FirebaseNotificationController::OnMessageReceived(const engine::sdk::FirebaseMessage& message) {
    engine::Debug::Log("Received a new message from: " + message.From);
}

// The name is both the log text and the event name sent to Firebase, so changing one of the
// strings below starts a separate event in the reports.
void FirebaseNotificationController::Log(const char* name) {
    engine::Debug::Log(std::string("FirebaseNotificationController: ") + name);
    Firebase::Current().LogEvent(name);
}

void FirebaseNotificationController::LogClickOnPlayButtonEvent() { Log("ClickOnPlayButton"); }
void FirebaseNotificationController::LogClickOnLeaderBoardEvent() { Log("ClickOnLeaderboardButton"); }
void FirebaseNotificationController::LogClickOnCrowLevel() { Log("ClickOnCrowLevel"); }
void FirebaseNotificationController::LogClickOnVideoAdd() { Log("ClickOnVideoAdd"); }
