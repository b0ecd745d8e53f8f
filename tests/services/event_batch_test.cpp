// The analytics upload's list of events reads exactly as the JSON library writes it: plain
// names, quotes and backslashes, control characters, UTF-8 (whole and broken), the largest
// numbers, one event and several, and none.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/data/json.h"
#include "platform/sdk/event_batch.h"

namespace {

using engine::Json;
using engine::sdk::StoredEvent;

// Builds the expected text the slow way, as a whole tree of library values dumped in one go, so
// the test compares AppendEventBatch with the library's own output and not with hand-written
// strings.
std::string ByTheLibrary(const std::vector<StoredEvent>& batch) {
    // Starting from an array matters for the empty batch: it dumps as [], where a default value
    // would dump as null.
    Json events = Json::array();
    for (const StoredEvent& e : batch) {
        // Each inner pair begins with a string, so the library takes the braces for an object, not
        // for an array of pairs.
        events.push_back(Json{{"uid", e.uid}, {"name", e.name}, {"session", e.session}, {"at", e.atMs}});
    }
    return engine::DumpJson(events);
}

TEST(AnalyticsEventBatch, ReadsAsTheJsonLibraryWritesIt) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* what;
        std::vector<StoredEvent> batch;
    } cases[] = {
        {"none", {}},
        {"one plain", {{1, "0123456789abcdef0123456789abcdef", "ClickOnCrowLevel", 3, 1767000000000}}},
        {"several", {{1, "a", "first", 1, 10}, {2, "b", "second", 1, 20}, {3, "c", "third", 2, 30}}},
        {"quotes and backslashes", {{1, "u\"1\\", "say \"hi\" \\ bye", 0, 0}}},
        {"delete and marks", {{1, "x", std::string("\x7f~!@#$%^&*()/<>{}[]"), -1, -2}}},
        {"control characters", {{1, "x", "tab\there\nnew\rline\b\f\x01\x1f", 1, 1}}},
        {"UTF-8", {{1, "x", "p\xC3\xA4rla \xE2\x82\xAC \xF0\x9F\x90\xA6", 1, 1}}},
        {"broken UTF-8", {{1, "x", "bad \xC3 and \xFF end", 1, 1}}},
        {"largest numbers", {{1, "x", "n", kMost, kLeast}}},
        {"one odd among plain", {{1, "a", "plain", 1, 1}, {2, "b", "odd\n", 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text already in the string must survive, so the call has to append and not assign:
        // the empty batch gives kept[].
        std::string out = "kept";
        engine::sdk::AppendEventBatch(out, c.batch);
        EXPECT_EQ(out, "kept" + ByTheLibrary(c.batch));
    }
}

}  // namespace
