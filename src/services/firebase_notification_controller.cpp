// FirebaseNotificationController: each event written as a log line for now.
#include "services/firebase_notification_controller.h"

#include "platform/core/log.h"

void FirebaseNotificationController::LogClickOnPlayButtonEvent() {
    engine::Debug::Log("FirebaseNotificationController: ClickOnPlayButton");
}

void FirebaseNotificationController::LogClickOnCrowLevel() {
    engine::Debug::Log("FirebaseNotificationController: ClickOnCrowLevel");
}

void FirebaseNotificationController::LogClickOnVideoAdd() {
    engine::Debug::Log("FirebaseNotificationController: ClickOnVideoAdd");
}
