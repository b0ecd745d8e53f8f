// Loading and checking the panels of both scenes.
#include "menus/panel_catalog.h"

#include <algorithm>

#include "platform/device/link_opener.h"
#include "content/content_fields.h"
#include "content/content_file.h"
#include "platform/data/text_excerpt.h"

namespace {

using engine::Json;

// A panel kind named by the member; the member must be present unless `optional`, and an
// optional one left empty names no panel.
bool PanelKind(ContentFields& f, const Json& item, const std::string& at, std::string_view name, bool optional,
               PanelsType* out) {
    // An absent optional member succeeds without touching *out, so the caller's default stands;
    // for `previous` that is PanelsType::none.
    if (optional && !engine::Member(item, name)) return true;
    std::string text;
    if (!f.Text(item, at, name, &text)) return false;
    if (optional && text.empty()) return true;
    const std::optional<PanelsType> kind = PanelsTypeFromName(text);
    // PanelsTypeFromName accepts "none" as a proper name, so it is refused here by value. A
    // `previous` of "none" therefore fails, while an empty or absent one passes and means the same
    // thing.
    if (!kind || *kind == PanelsType::none) return f.Fail(ContentFields::Path(at, name), "\"" + engine::Excerpt(text) + "\" is not a panel kind");
    *out = *kind;
    return true;
}

// Fills the entry member by member and stops at the first fault, so a failed entry may be half
// filled and the caller must drop it.
bool ReadPanel(ContentFields& f, const Json& item, const std::string& at, PanelEntry* entry) {
    if (!f.Object(item, at, {"kind", "type", "previous", "shown"})) return false;
    if (!PanelKind(f, item, at, "kind", false, &entry->kind)) return false;
    std::string type;
    if (!f.Text(item, at, "type", &type)) return false;
    const std::optional<PanelStateType> parsedType = PanelStateTypeFromName(type);
    if (!parsedType) {
        return f.Fail(ContentFields::Path(at, "type"), "must be \"none\", \"Overlay\", \"NotOverlay\" or \"Freeze\"");
    }
    entry->type = *parsedType;
    if (!PanelKind(f, item, at, "previous", true, &entry->previous)) return false;
    // Without a `shown` member the entry keeps its default, false; with one, the result of reading
    // it decides.
    return !engine::Member(item, "shown") || f.Flag(item, at, "shown", &entry->shown);
}

// Gathers the panels in a local list and moves it to *out after the last check, so a failing scene
// leaves *out as it was. The checks across panels wait until the whole list has been read.
bool ReadScene(ContentFields& f, const Json& scenes, std::string_view scene, const std::vector<PanelsType>& required,
               std::vector<PanelEntry>* out) {
    const Json* list = f.Array(scenes, "scenes", scene);
    if (!list) return false;
    const std::string where = ContentFields::Path("scenes", scene);
    std::vector<PanelEntry> entries;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = ContentFields::Path(where, i);
        PanelEntry entry;
        if (!ReadPanel(f, (*list)[i], at, &entry)) return false;
        // The navigator finds a panel by its kind and takes the first match, so a second panel of
        // the same kind could not be reached by kind.
        const bool duplicate = std::any_of(entries.begin(), entries.end(),
                                           [&](const PanelEntry& e) { return e.kind == entry.kind; });
        if (duplicate) return f.Fail(ContentFields::Path(at, "kind"), "\"" + std::string(Name(entry.kind)) + "\" is listed twice");
        entries.push_back(entry);
    }
    // A second pass, because a panel may name a previous panel that stands later in the list:
    // entry 0 may point to entry 3.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].previous == PanelsType::none) continue;
        const auto target = std::find_if(entries.begin(), entries.end(),
                                         [&](const PanelEntry& e) { return e.kind == entries[i].previous; });
        // Back() hands the previous panel to ShowThisPanel, which hides the other pages. If the
        // target were an overlay, no page would be left under it.
        if (target == entries.end() || target->type != PanelStateType::NotOverlay) {
            return f.Fail(ContentFields::Path(ContentFields::Path(where, i), "previous"),
                          "must name a page (NotOverlay) of the same scene");
        }
    }
    // The required kinds are a minimum: further kinds in the list are accepted.
    for (PanelsType kind : required) {
        const bool present = std::any_of(entries.begin(), entries.end(), [kind](const PanelEntry& e) { return e.kind == kind; });
        if (!present) return f.Fail(where, "the panel \"" + std::string(Name(kind)) + "\" is missing");
    }
    const auto exitPanel = std::find_if(entries.begin(), entries.end(),
                                        [](const PanelEntry& e) { return e.kind == PanelsType::ExitPanel; });
    // As an Overlay the panel is recorded when Back() opens it, so the next press finds it in the
    // overlay record and closes it. As a page it would be recorded as the current page instead.
    if (exitPanel != entries.end() && exitPanel->type != PanelStateType::Overlay) {
        return f.Fail(where, "the panel \"ExitPanel\" must be an Overlay, which the back key opens and closes");
    }
    *out = std::move(entries);
    return true;
}

}  // namespace

const std::vector<PanelsType>& MenuPanelKinds() {
    static const std::vector<PanelsType> kinds = {
        PanelsType::start,          PanelsType::topScore,         PanelsType::ConfirmPanel,
        PanelsType::ExitPanel,      PanelsType::GroupSelectPanel, PanelsType::LevelSelectPanel,
        PanelsType::registerPanel,  PanelsType::LoginPanel,       PanelsType::UpdatePanel,
        PanelsType::ShowAds,        PanelsType::Guest,            PanelsType::UpdatePassword,
        PanelsType::Account,
    };
    return kinds;
}

const std::vector<PanelsType>& MainPanelKinds() {
    static const std::vector<PanelsType> kinds = {PanelsType::ConfirmPanel, PanelsType::ExitPanel,
                                                  PanelsType::FinishPanel, PanelsType::LevelInfo};
    return kinds;
}

// Reads into a local catalog and hands it over at the end, so a caller's catalog survives any
// failure unchanged.
bool LoadPanelCatalog(const std::filesystem::path& file, PanelCatalog* out, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.string(), error);
    PanelCatalog catalog;
    // Without a site of its own the game opens the game server's pages.
    if (engine::Member(*document, "webSite") && !f.Text(*document, "", "webSite", &catalog.webSite)) return false;
    // OpenThisLink appends paths that begin with '/', so a trailing one here would double it. The
    // test for empty comes first because back() on an empty string is undefined; an empty address
    // passes like an absent one.
    if (!catalog.webSite.empty() && (!engine::IsWebAddress(catalog.webSite) || catalog.webSite.back() == '/')) {
        return f.Fail("webSite", "must be an http or https address without a trailing '/'");
    }
    const Json* scenes = f.Record(*document, "", "scenes");
    if (!scenes || !ReadScene(f, *scenes, "Menu new", MenuPanelKinds(), &catalog.menu) ||
        !ReadScene(f, *scenes, "Main", MainPanelKinds(), &catalog.main)) {
        return false;
    }
    // Shown overlays are not counted: one shown page with one shown overlay gives 1 and passes,
    // two shown pages give 2 and fail, and none gives 0 and fails. The "Main" scene has no such
    // rule.
    const long shownPages = std::count_if(catalog.menu.begin(), catalog.menu.end(), [](const PanelEntry& e) {
        return e.shown && e.type == PanelStateType::NotOverlay;
    });
    if (shownPages != 1) {
        return f.Fail("scenes.Menu new", "exactly one page must be shown when the menu opens (its start page)");
    }
    *out = std::move(catalog);
    return true;
}
