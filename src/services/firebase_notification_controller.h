// FirebaseNotificationController: the push-messaging and first analytics service. One instance
// lives for the whole run. On its first frame it checks the service's dependencies; when they
// are available it listens for registration tokens and messages (both only logged) and
// switches analytics collection on. Its four operations log the tracked actions by name,
// whatever the check said.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/sdk/firebase.h"

class FirebaseNotificationController : public engine::Component {
public:
    static FirebaseNotificationController* Instance;

    // Settings: where push messages are fetched, and the push application identifier.
    std::string pushUrl;
    std::string pushApplicationId;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LogClickOnPlayButtonEvent();
    void LogClickOnLeaderBoardEvent();
    void LogClickOnCrowLevel();
    void LogClickOnVideoAdd();

private:
    // The dependency check's continuation: it may run on a worker thread, so it only subscribes,
    // switches collection on and logs.
    static void DependenciesChecked(engine::sdk::Firebase* service, const void* key, engine::sdk::DependencyStatus status);
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const engine::sdk::FirebaseMessage& message);
    void Log(const char* name);
};
