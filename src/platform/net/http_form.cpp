// Encoding forms for the request body.
#include "platform/net/http_form.h"

namespace engine {

// Collects name and value pairs in one ordered list and joins them into a body on request.
// Escaping happens only in Encode, so the list holds the raw text that Find compares and returns.
// Names may repeat: each add appends another pair, and Find stops at the earliest.
void HttpForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpForm::AddField(std::string name, long long value) {
    fields_.emplace_back(std::move(name), std::to_string(value));
}

// The pointer refers into the list itself, so a later AddField may reallocate the storage and
// leave it dangling.
const std::string* HttpForm::Find(std::string_view name) const {
    for (const auto& [key, value] : fields_) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::string FormEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char can be signed; without this cast, bytes from 0x80 up could give a negative
        // index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High half first: a space is 0x20 and becomes "%20".
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string HttpForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // Even a field with empty name and value leaves "=" in the body, so the next one still
        // gets its separator.
        if (!body.empty()) body.push_back('&');
        body += FormEscape(name);
        body.push_back('=');
        body += FormEscape(value);
    }
    return body;
}

}  // namespace engine
