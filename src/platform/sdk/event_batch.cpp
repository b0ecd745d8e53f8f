// The events' JSON: plain texts are written directly, anything else through the JSON library.
#include "platform/sdk/event_batch.h"

#include <charconv>
#include <string_view>

#include "platform/data/json.h"

namespace engine::sdk {

namespace {

// Printable ASCII only: control characters and UTF-8 are left to the JSON library, which
// escapes the first and checks the second.
bool Plain(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80) return false;
    }
    return true;
}

void AppendText(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, written.ptr);
}

}  // namespace

void AppendEventBatch(std::string& out, std::span<const StoredEvent> batch) {
    bool plain = true;
    for (const StoredEvent& e : batch) plain = plain && Plain(e.uid) && Plain(e.name);
    if (!plain) {
        Json events = Json::array();
        for (const StoredEvent& e : batch) {
            events.push_back(Json{{"uid", e.uid}, {"name", e.name}, {"session", e.session}, {"at", e.atMs}});
        }
        out += DumpJson(events);
        return;
    }
    out.push_back('[');
    for (size_t i = 0; i < batch.size(); ++i) {
        const StoredEvent& e = batch[i];
        if (i > 0) out.push_back(',');
        out.append("{\"uid\":");
        AppendText(out, e.uid);
        out.append(",\"name\":");
        AppendText(out, e.name);
        out.append(",\"session\":");
        AppendNumber(out, e.session);
        out.append(",\"at\":");
        AppendNumber(out, e.atMs);
        out.push_back('}');
    }
    out.push_back(']');
}

}  // namespace engine::sdk
