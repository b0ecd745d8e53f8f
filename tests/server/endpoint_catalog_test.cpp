// The endpoint table: the shipped file loads, a damaged one is refused naming the field, and the
// command line's server address moves the web pages along unless the content names a site.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/data/json.h"
#include "scenes/game_content.h"
#include "server/endpoint_catalog.h"
#include "support/temp_store.h"

using engine::Json;

namespace {

std::filesystem::path ShippedFile() { return std::filesystem::path(FF_CONTENT_DIR) / "endpoints.json"; }

// When the parser yields no value, a default Json comes back, so a broken shipped file is reported
// by the test that loads it rather than here.
Json Shipped() {
    std::ifstream in(ShippedFile(), std::ios::binary);
    return engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {})).value_or(Json());
}

}  // namespace

TEST(EndpointCatalog, TheShippedTableLoads) {
    EndpointCatalog catalog;
    std::string error;
    ASSERT_TRUE(LoadEndpointCatalog(ShippedFile(), &catalog, &error)) << error;
    EXPECT_EQ(catalog.baseUrl, "http://127.0.0.1:8080/api");
    // ASSERT, not EXPECT: the lines below index the list, and with fewer entries they would read
    // past its end.
    ASSERT_EQ(catalog.AllUrls.size(), 9u);
    // Entries are checked by position, so reordering the shipped table breaks these lines even if
    // its content stays the same.
    EXPECT_EQ(catalog.AllUrls[0].url, Urls::checkVersion);
    EXPECT_EQ(catalog.AllUrls[1].url, Urls::register_);
    EXPECT_EQ(catalog.AllUrls[1].value, "register");
    EXPECT_FALSE(catalog.services.empty());
}

TEST(EndpointCatalog, ADamagedTableIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        // Looked for anywhere in the loader's error, so a case can pin just the field's path, as
        // "AllUrls[0].vaule" does, and leave the rest of the wording free.
        const char* message;
    };
    const Case cases[] = {
        {"no base address", [](Json& d) { d.erase("baseUrl"); }, "baseUrl: missing"},
        {"a base address with a trailing slash", [](Json& d) { d["baseUrl"] = "http://127.0.0.1:8080/api/"; },
         "baseUrl: must be an http or https address without a trailing '/'"},
        {"a base address that is no web address", [](Json& d) { d["baseUrl"] = "ftp://host/api"; },
         "baseUrl: must be an http or https address"},
        {"an unknown endpoint", [](Json& d) { d["AllUrls"][2]["url"] = "logon"; },
         "AllUrls[2].url: \"logon\" is not an endpoint"},
        {"a path with a leading slash", [](Json& d) { d["AllUrls"][0]["value"] = "/checkVersion"; },
         "AllUrls[0].value: must not start with '/'"},
        {"a misspelt field", [](Json& d) { d["AllUrls"][0]["vaule"] = "x"; }, "AllUrls[0].vaule"},
        {"a table that is no list", [](Json& d) { d["AllUrls"] = "login"; }, "AllUrls"},
    };
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    for (const Case& c : cases) {
        // Parsed anew for each case, so one case's damage never carries over into the next and the
        // refusal has a single cause.
        Json document = Shipped();
        c.damage(document);
        const std::filesystem::path file = folder / "endpoints.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(file, std::ios::trunc) << document.dump();
        EndpointCatalog catalog;
        std::string error;
        EXPECT_FALSE(LoadEndpointCatalog(file, &catalog, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // Reached after failed cases too, since the loop uses only EXPECT, which doesn't leave the
    // test.
    std::filesystem::remove_all(folder);
}

TEST(EndpointCatalog, TheWebSiteFollowsTheServerUnlessTheContentNamesOne) {
    ContentLoad load = LoadGameContent(FF_CONTENT_DIR);
    ASSERT_TRUE(load.content) << load.error;
    GameContent content = *load.content;
    EXPECT_EQ(content.panels.webSite, "http://127.0.0.1:8080");
    // The base address is taken whole, while the site keeps just scheme, host and port:
    // "/game/api" is dropped and ":8443" stays.
    UseServerAddress(content, "https://play.example.org:8443/game/api");
    EXPECT_EQ(content.endpoints.baseUrl, "https://play.example.org:8443/game/api");
    EXPECT_EQ(content.panels.webSite, "https://play.example.org:8443");

    // A second copy of the loaded content, untouched by the address change made above.
    GameContent own = *load.content;
    own.webSiteFollowsServer = false;
    own.panels.webSite = "https://site.example.org";
    UseServerAddress(own, "http://127.0.0.1:9000/api");
    EXPECT_EQ(own.panels.webSite, "https://site.example.org");

    for (const char* address : {"http://127.0.0.1:8080/api", "https://a.b/c?d"}) {
        EXPECT_FALSE(WebOrigin(address).empty()) << address;
    }
    // Text without a scheme and host has no origin, and the answer is an empty string.
    EXPECT_EQ(WebOrigin("not an address"), "");
}
