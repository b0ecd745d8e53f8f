// The advertising, analytics and push settings of content/services.json (the operators'
// account identifiers, in the forms their networks give them). Our servers for them are the
// endpoint table's "services" entries.
//
// services.json: {"ads": {"applicationId", "rewardedUnitId", "bannerUnitId", "testDeviceId",
//                         "units": [ad units the game server serves]},
//                 "analytics": {"applicationId", the four slugs, "pushApplicationId",
//                               "pushProjectId", "pushApiKey"}}
#pragma once

#include <filesystem>
#include <string>

struct ServicesContent {
    // Advertising.
    std::string adsApplicationId;  // "ca-app-pub-" + 16 digits + "~" + 10 digits
    std::string rewardedUnitId;    // "ca-app-pub-" + 16 digits + "/" + 10 digits
    std::string bannerUnitId;      // the same form
    std::string testDeviceId;      // 32 upper-case hexadecimal digits

    // The second analytics service and the push service.
    std::string analyticsApplicationId;  // 15 lower-case letters
    std::string playButtonclickSlug;
    std::string leaderboardSlug;
    std::string videoClickSlug;
    std::string crowLevelClickSlug;
    std::string pushApplicationId;  // "1:" + 12 digits + ":android:" + 22 hex digits
    std::string pushProjectId;      // 16 characters
    std::string pushApiKey;         // 39 characters

};

// Reads the file; false with the fault (file and field) in *error.
bool LoadServicesContent(const std::filesystem::path& file, ServicesContent* content, std::string* error);
