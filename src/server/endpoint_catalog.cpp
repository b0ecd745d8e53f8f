// Reading the endpoint table.
#include "server/endpoint_catalog.h"

#include "content/content_fields.h"
#include "content/content_file.h"
#include "platform/device/link_opener.h"

using engine::Json;
using engine::Member;

namespace {

// Reads the endpoint table and checks server addresses. LoadEndpointCatalog stops at the first
// entry that breaks a rule and returns false, with the reason passed through `error`. Both it and
// NormaliseServerAddress leave a base address without a trailing '/', so paths can be joined to it
// in one way.
bool BaseAddress(const std::string& text) {
    return engine::IsWebAddress(text) && text.back() != '/';
}

}  // namespace

bool LoadEndpointCatalog(const std::filesystem::path& file, EndpointCatalog* out, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.filename().string(), error);
    if (!f.Object(*document, "", {"baseUrl", "AllUrls", "services"})) return false;
    // Filled locally and moved to `out` only at the end, so a failed load leaves the caller's
    // catalog as it was.
    EndpointCatalog catalog;
    if (!f.Text(*document, "", "baseUrl", &catalog.baseUrl)) return false;
    if (!BaseAddress(catalog.baseUrl)) {
        return f.Fail("baseUrl", "must be an http or https address without a trailing '/'");
    }
    const Json* entries = f.Array(*document, "", "AllUrls");
    if (!entries) return false;
    for (size_t i = 0; i < entries->size(); ++i) {
        const std::string where = ContentFields::Path("AllUrls", i);
        const Json& entry = (*entries)[i];
        if (!f.Object(entry, where, {"url", "value"})) return false;
        std::string name;
        UrlClass record;
        if (!f.Text(entry, where, "url", &name) || !f.Text(entry, where, "value", &record.value)) return false;
        const std::optional<Urls> url = UrlsFromName(name);
        if (!url) return f.Fail(ContentFields::Path(where, "url"), "\"" + name + "\" is not an endpoint");
        // Neither baseUrl nor the path carries the '/' between them. An empty path is allowed, and
        // the test for empty must precede front().
        if (!record.value.empty() && record.value.front() == '/') {
            return f.Fail(ContentFields::Path(where, "value"), "must not start with '/'");
        }
        record.url = *url;
        catalog.AllUrls.push_back(std::move(record));
    }
    // This section may be missing, unlike baseUrl and AllUrls.
    if (const Json* services = Member(*document, "services")) {
        if (!f.Object(*services, "services")) return false;
        for (const auto& [name, value] : services->items()) {
            std::string path;
            if (!f.Text(*services, "services", name, &path)) return false;
            catalog.services.emplace_back(name, path);
        }
    }
    *out = std::move(catalog);
    return true;
}

std::string WebOrigin(const std::string& address) {
    if (!engine::IsWebAddress(address)) return "";
    const size_t scheme = address.find("://");
    // The search starts behind "://", at position 7 for "http", so the scheme's own slashes do not
    // end it. Without a match the whole text is returned.
    const size_t end = address.find_first_of("/?#", scheme + 3);
    return address.substr(0, end);
}

bool NormaliseServerAddress(std::string* address, std::string* error) {
    // Works on a copy, so a refused address stays unchanged.
    std::string text = *address;
    while (!text.empty() && text.back() == '/') text.pop_back();
    if (!engine::IsWebAddress(text)) {
        *error = "the server address must be an http or https address, as in http://127.0.0.1:8080/api";
        return false;
    }
    *address = text;
    return true;
}
