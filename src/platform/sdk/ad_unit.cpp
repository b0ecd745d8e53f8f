// Reading the advertising server's answer about an ad unit.
#include "platform/sdk/ad_unit.h"

#include <cmath>

#include "platform/data/json.h"

namespace engine::sdk {

// Turns the ad server's reply into an AdUnit, or into a reason why there is none. The envelope is
// checked first, then the texts each unit needs, then the reward fields of a rewarded unit. On
// success the error text is left untouched, so a caller can tell by an empty one that reading did
// not fail.
std::optional<AdUnit> ReadAdUnitAnswer(const std::string& body, std::string* error) {
    std::optional<Json> answer = ParseJson(body);
    if (!answer || !answer->is_object()) {
        *error = "the ad server's answer is not a JSON object";
        return std::nullopt;
    }
    const Json* status = Member(*answer, "status");
    const Json* unit = Member(*answer, "unit");
    // Each type is checked before its value is read, so a wrongly typed field ends as a refusal.
    if (!status || !status->is_boolean() || !status->get<bool>() || !unit || !unit->is_object()) {
        const Json* message = Member(*answer, "message");
        *error = message && message->is_string() ? message->get<std::string>() : "no ad for this unit";
        return std::nullopt;
    }
    AdUnit read;
    auto text = [&](const char* name, std::string* out) {
        const Json* value = Member(*unit, name);
        if (!value || !value->is_string()) return false;
        *out = value->get<std::string>();
        return true;
    };
    if (!text("unitId", &read.unitId) || !text("kind", &read.kind) || !text("headline", &read.headline)) {
        *error = "the ad server's unit lacks unitId, kind or headline";
        return std::nullopt;
    }
    // The result is ignored because the smaller line is optional and stays empty when absent.
    text("body", &read.body);
    if (read.kind == "rewarded") {
        const Json* amount = Member(*unit, "rewardAmount");
        const Json* seconds = Member(*unit, "seconds");
        // A reward of 0 is accepted, but a length must be above 0 and at most 600. The last
        // condition also fills in rewardType.
        if (!amount || !amount->is_number() || !std::isfinite(amount->get<double>()) || amount->get<double>() < 0 ||
            !seconds || !seconds->is_number() || seconds->get<double>() <= 0 || seconds->get<double>() > 600 ||
            !text("rewardType", &read.rewardType)) {
            *error = "the ad server's rewarded unit lacks a reward amount, type or length";
            return std::nullopt;
        }
        read.rewardAmount = amount->get<double>();
        read.seconds = seconds->get<double>();
    }
    return read;
}

}  // namespace engine::sdk
