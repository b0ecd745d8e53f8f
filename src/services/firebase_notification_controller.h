// FirebaseNotificationController: the first analytics service's tracked actions, each logged
// under its event name; until the service's uploader exists, a call writes a log line naming it.
#pragma once

class FirebaseNotificationController {
public:
    // "ClickOnPlayButton": the group selection was opened.
    static void LogClickOnPlayButtonEvent();
    // "ClickOnCrowLevel": the crows' group of levels was shown.
    static void LogClickOnCrowLevel();
    // "ClickOnVideoAdd": a rewarded video paid its reward.
    static void LogClickOnVideoAdd();
};
