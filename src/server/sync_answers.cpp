// Answer readers of the progress exchanges and the version check.
#include "server/sync_answers.h"

#include "platform/data/json.h"
#include "server/answer_judging.h"

using engine::Json;

namespace {

// A document member: a JSON string whose text is itself a JSON object.
bool DocumentMember(const Json& answer, const char* name, std::string* out, std::string* reason) {
    const Json* member = engine::Member(answer, name);
    if (!member || !member->is_string()) {
        *reason = std::string("\"") + name + "\" is not a text holding a document";
        return false;
    }
    // dump() writes the member back as quoted JSON text with its escapes, and the conversion
    // removes that layer: "{\"a\":1}" becomes {"a":1}.
    std::string text = ConvertToStandardString(member->dump());
    // Parsed only as a test. The caller receives the text as the server wrote it, and `out` stays
    // untouched when the test fails.
    const std::optional<Json> document = engine::ParseJson(text);
    if (!document || !document->is_object()) {
        *reason = std::string("\"") + name + "\" does not hold a JSON document";
        return false;
    }
    *out = std::move(text);
    return true;
}

// An index member: a JSON integer within [0, count).
bool IndexMember(const Json& answer, const char* name, long long count, std::string* out, std::string* reason) {
    const Json* member = engine::Member(answer, name);
    // The type test comes first, so the number is read only from an integer; 3.0 and "3" are
    // refused. With a count of 15, the values 0 to 14 pass.
    if (!member || !member->is_number_integer() || member->get<long long>() < 0 ||
        member->get<long long>() >= count) {
        *reason = std::string("\"") + name + "\" is not an index from 0 to " + std::to_string(count - 1);
        return false;
    }
    *out = member->dump();
    return true;
}

// Accepts an optional sign and one to nine digits, so the value always fits a 32-bit integer.
// "-250" passes; "+" alone and the ten digits of "1234567890" do not.
bool DecimalInteger(const std::string& text) {
    size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size() || text.size() - i > 9) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

}  // namespace

std::string ConvertToStandardString(const std::string& str) {
    const std::optional<Json> value = engine::ParseJson(str);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

DownloadReading ReadDownloadAnswer(const std::string& body) {
    DownloadReading reading;
    const std::optional<Json> answer = engine::ParseJson(body);
    // An unreadable answer keeps the initial NotConfirmed, so it changes nothing on the device.
    if (!answer || !answer->is_object()) return reading;
    if (!IsJsonTrue(engine::Member(*answer, "status"))) {
        const Json* status = engine::Member(*answer, "status");
        const Json* stored = engine::Member(*answer, "progressStored");
        // Both members must be present as real booleans. This outcome makes the device's progress
        // the account's, so an answer that merely lacks "status" or "progressStored" must not lead
        // to it and stays NotConfirmed.
        if (status && status->is_boolean() && stored && stored->is_boolean() && !stored->get<bool>()) {
            reading.kind = DownloadReading::Kind::NothingStored;
        }
        return reading;
    }
    // Set ahead of the checks so that each early return below reports Malformed; only the last
    // step turns it into Apply. `progress` may be partly filled by then, so it is to be read for
    // Apply alone.
    reading.kind = DownloadReading::Kind::Malformed;
    DownloadedProgress& p = reading.progress;
    // The checks stop at the first bad member, and `reason` names that one. Levels run from 0 to
    // 14 and groups from 0 to 3.
    if (!IndexMember(*answer, "currentLevelIndex", 15, &p.LevelNo, &reading.reason) ||
        !IndexMember(*answer, "currentGroupIndex", 4, &p.GroupNo, &reading.reason) ||
        !DocumentMember(*answer, "levelScores", &p.GroupsLevelInfo, &reading.reason)) {
        return reading;
    }
    // The amount may come as a number or as text: 250 and "250" both give "250". A fraction such
    // as 2.5 matches neither branch, leaves PlayerCoin empty and is refused by DecimalInteger.
    const Json* coin = engine::Member(*answer, "playerCoin");
    if (coin && coin->is_number_integer()) {
        p.PlayerCoin = coin->dump();
    } else if (coin && coin->is_string()) {
        p.PlayerCoin = coin->get<std::string>();
    }
    if (!coin || !DecimalInteger(p.PlayerCoin)) {
        reading.reason = "\"playerCoin\" is not a whole number";
        return reading;
    }
    if (!DocumentMember(*answer, "gunInfo", &p.GunsInfo, &reading.reason)) return reading;
    reading.kind = DownloadReading::Kind::Apply;
    return reading;
}

bool UploadConfirmed(const std::string& body) {
    const std::optional<Json> answer = engine::ParseJson(body);
    return answer && IsJsonTrue(engine::Member(*answer, "status"));
}

VersionAnswer ReadVersionAnswer(const std::string& body) {
    VersionAnswer version;
    const std::optional<Json> answer = engine::ParseJson(body);
    if (!answer || !answer->is_object()) return version;
    // Lets the caller tell an object that reports no update from an answer that could not be read,
    // since `status` is false in both.
    version.readable = true;
    version.status = IsJsonTrue(engine::Member(*answer, "status"));
    version.isForce = IsJsonTrue(engine::Member(*answer, "isForce"));
    if (const Json* path = engine::Member(*answer, "path"); path && path->is_string()) {
        version.path = path->get<std::string>();
    }
    return version;
}
