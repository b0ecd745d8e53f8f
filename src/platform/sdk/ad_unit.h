// What the advertising server tells about one ad unit: the house advertisement it serves and,
// for a rewarded unit, the reward a full viewing earns.
#pragma once

#include <optional>
#include <string>

namespace engine::sdk {

struct AdUnit {
    std::string unitId;
    std::string kind;          // "rewarded" or "banner"
    std::string headline;      // the advertisement's big line
    std::string body;          // its smaller line
    double rewardAmount = 0;   // rewarded units
    std::string rewardType;    // rewarded units
    double seconds = 0;        // how long a rewarded video plays
};

// The server's answer {"status": true, "unit": {...}} read strictly; nullopt with the reason.
std::optional<AdUnit> ReadAdUnitAnswer(const std::string& body, std::string* error);

// A request for an ad: the standard request, optionally naming test devices.
struct AdRequest {
    std::string testDevice;
};

}  // namespace engine::sdk
