// MetrixTracher: reports the four tracked actions to the second analytics service, each as an
// event identified by its slug. One instance lives for the whole run; on its first frame it
// configures the service (event cap, upload period, session timeout, push identifiers).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

class MetrixTracher : public engine::Component {
public:
    static MetrixTracher* Instance;

    std::string playButtonclickSlug;
    std::string leaderboardSlug;
    std::string videoClickSlug;
    std::string crowLevelClickSlug;
    std::int64_t currentSession = 0;

    // Settings, from content/services.json and the endpoint table.
    std::string applicationId;
    std::string pushApplicationId;
    std::string pushProjectId;
    std::string pushApiKey;
    std::string analyticsUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CallClickPlayButtonSlugEvent();
    void CallLeaderboardSlugSlugEvent();
    void CallCrowLevelSlugEvent();
    void CallVideoClickSlugEvent();

private:
    void Record(const char* field, const std::string& slug);
};
