// The panels' authored registry: the shipped file loads, and a damaged one is refused with the
// file and the panel's field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/data/json.h"
#include "menus/panel_catalog.h"
#include "support/temp_store.h"

using engine::Json;

namespace {

std::filesystem::path ShippedFile() { return std::filesystem::path(FF_CONTENT_DIR) / "panels.json"; }

// Parsed afresh on each call, so a caller may change its document freely. A file that cannot be
// read or parsed gives an empty Json here, not an error.
Json Shipped() {
    std::ifstream in(ShippedFile(), std::ios::binary);
    return engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {})).value_or(Json());
}

// Returns a reference into the document, so a case's change lands in the Json that is written out
// afterwards.
Json& MenuPanel(Json& d, std::size_t i) { return d["scenes"]["Menu new"][i]; }

}  // namespace

TEST(PanelCatalog, TheShippedFileOpensTheMenuOnItsStartPage) {
    PanelCatalog catalog;
    std::string error;
    ASSERT_TRUE(LoadPanelCatalog(ShippedFile(), &catalog, &error)) << error;
    // Must stop the test on failure, since the first entry is read next.
    ASSERT_FALSE(catalog.menu.empty());
    EXPECT_EQ(catalog.menu[0].kind, PanelsType::start);
    EXPECT_TRUE(catalog.menu[0].shown);
    EXPECT_EQ(catalog.main.size(), MainPanelKinds().size());
}

TEST(PanelCatalog, ADamagedFileIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* fault;  // what follows "<file>: "
    };
    // Each case makes one change to the shipped document, so the message can only concern that
    // change. The number in brackets is the position in the scene's list: MenuPanel(d, 1) is
    // reported as "Menu new[1]". Without "shown" on entry 0 no page is left to open on, which is
    // reported for the scene and not for a panel.
    const Case cases[] = {
        {"a site with a trailing slash", [](Json& d) { d["webSite"] = "http://localhost:8080/"; },
         "webSite: must be an http or https address without a trailing '/'"},
        {"no scenes", [](Json& d) { d.erase("scenes"); }, "scenes: missing"},
        {"a scene that is no list", [](Json& d) { d["scenes"]["Main"] = 3; }, "scenes.Main: must be a list, not 3"},
        {"an unknown kind", [](Json& d) { MenuPanel(d, 1)["kind"] = "Shop"; },
         "scenes.Menu new[1].kind: \"Shop\" is not a panel kind"},
        {"a misspelt field", [](Json& d) { MenuPanel(d, 1)["shwon"] = true; },
         "scenes.Menu new[1].shwon: is not a field of this record"},
        {"shown as a text", [](Json& d) { MenuPanel(d, 0)["shown"] = "yes"; },
         "scenes.Menu new[0].shown: must be true or false"},
        {"previous as a number", [](Json& d) { MenuPanel(d, 2)["previous"] = 1; },
         "scenes.Menu new[2].previous: must be a text"},
        {"back to an overlay", [](Json& d) { MenuPanel(d, 2)["previous"] = "ShowAds"; },
         "scenes.Menu new[2].previous: must name a page (NotOverlay) of the same scene"},
        {"a kind listed twice", [](Json& d) { MenuPanel(d, 1)["kind"] = "start"; },
         "scenes.Menu new[1].kind: \"start\" is listed twice"},
        {"no start page", [](Json& d) { MenuPanel(d, 0).erase("shown"); },
         "scenes.Menu new: exactly one page must be shown"},
    };
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::filesystem::path file = folder / "panels.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json document = Shipped();
        c.damage(document);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader reads it; trunc drops the previous case's text.
        std::ofstream(file, std::ios::trunc) << engine::DumpJson(document);
        PanelCatalog catalog;
        std::string error;
        EXPECT_FALSE(LoadPanelCatalog(file, &catalog, &error));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the message must begin with the file and the fault, and may go on after
        // them.
        EXPECT_EQ(error.rfind(file.string() + ": " + c.fault, 0), 0u) << error;
        EXPECT_TRUE(catalog.menu.empty());  // nothing taken from a refused file
    }
    std::filesystem::remove_all(folder);
}
