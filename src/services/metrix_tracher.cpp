// MetrixTracher: configuring the second analytics service and recording the four actions.
#include "services/metrix_tracher.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/metrix.h"
#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"

// Sends the tracked actions to Metrix as events identified by slugs. Start builds the
// configuration, tells the service where to upload and store, initializes it and keeps the session
// number. The Call methods then pass their slug through Record, which logs and sends it.
MetrixTracher* MetrixTracher::Instance = nullptr;

void MetrixTracher::Awake() {
    // A later copy destroys itself, and its Start returns early, so the service is configured by
    // the surviving instance alone.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void MetrixTracher::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MetrixTracher::Start() {
    if (Instance != this) return;
    engine::sdk::MetrixConfig config(applicationId);
    config.setMaxEventsCount(1000);
    // Both periods are in milliseconds: 30000 is 30 seconds, and the session timeout of 1800000 is
    // 30 minutes.
    config.setEventUploadPeriodInMillis(30000);
    config.setSessionTimeoutMillis(1800000);
    config.setFirebaseAppId(pushApplicationId);
    config.setFirebaseProjectId(pushProjectId);
    config.setFirebaseApiKey(pushApiKey);
    engine::sdk::Metrix& metrix = engine::sdk::Metrix::Current();
    metrix.uploadUrl = analyticsUrl;
    // The event file lives beside the game's store.
    if (engine::KeyValueStore* store = engine::PlayerPrefs::Attached()) metrix.folder = store->folder();
    // The configuration, upload address and folder are all filled in before this call; the session
    // number is read after it.
    metrix.Initialize(config);
    currentSession = metrix.getSessionNum();
}

// The log gets the field's name and the service gets its value, so a log line shows which action
// ran without showing the slug.
void MetrixTracher::Record(const char* field, const std::string& slug) {
    engine::Debug::Log(std::string("MetrixTracher: ") + field);
    engine::sdk::Metrix::Current().newEvent(slug);
}

void MetrixTracher::CallClickPlayButtonSlugEvent() { Record("playButtonclickSlug", playButtonclickSlug); }
void MetrixTracher::CallLeaderboardSlugSlugEvent() { Record("leaderboardSlug", leaderboardSlug); }
void MetrixTracher::CallCrowLevelSlugEvent() { Record("crowLevelClickSlug", crowLevelClickSlug); }
void MetrixTracher::CallVideoClickSlugEvent() { Record("videoClickSlug", videoClickSlug); }
