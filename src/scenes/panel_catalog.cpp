// Loading and checking the panels of both scenes.
#include "scenes/panel_catalog.h"

#include <algorithm>

#include "platform/device/link_opener.h"
#include "scenes/content_file.h"

namespace {

using engine::Json;

// Entries are gathered in a local vector and moved to out after the last check, so a failure
// leaves out as it was. The error text starts with where and adds the spot, for example "[2].kind"
// for the third item. Faults within one item are found in the first loop; rules that need the
// whole list are checked after it.
bool ReadScene(const Json& list, const std::string& where, const std::vector<PanelsType>& required,
               std::vector<PanelEntry>* out, std::string* error) {
    if (!list.is_array()) {
        *error = where + ": must be an array";
        return false;
    }
    std::vector<PanelEntry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            *error = at + ": must be an object";
            return false;
        }
        for (const auto& [key, value] : item.items()) {
            // A misspelt key such as "shwon" is an error, because otherwise it would be passed
            // over and the panel would quietly keep its default.
            if (key != "kind" && key != "type" && key != "previous" && key != "shown") {
                *error = at + "." + key + ": unknown field";
                return false;
            }
        }
        PanelEntry entry;
        const std::string kind = engine::MemberText(item, "kind");
        const std::optional<PanelsType> parsedKind = PanelsTypeFromName(kind);
        // PanelsType::none is refused as a kind even if the name parses, because an entry's
        // previous uses that value to mean that there is no previous panel.
        if (!parsedKind || *parsedKind == PanelsType::none) {
            *error = at + ".kind: \"" + kind + "\" is not a panel kind";
            return false;
        }
        entry.kind = *parsedKind;
        const std::string type = engine::MemberText(item, "type");
        const std::optional<PanelStateType> parsedType = PanelStateTypeFromName(type);
        if (!parsedType) {
            *error = at + ".type: must be \"none\", \"Overlay\", \"NotOverlay\" or \"Freeze\"";
            return false;
        }
        entry.type = *parsedType;
        const std::string previous = engine::MemberText(item, "previous");
        // Without a text the lookup is skipped and entry.previous keeps the value a new PanelEntry
        // starts with.
        if (!previous.empty()) {
            const std::optional<PanelsType> parsedPrevious = PanelsTypeFromName(previous);
            if (!parsedPrevious || *parsedPrevious == PanelsType::none) {
                *error = at + ".previous: \"" + previous + "\" is not a panel kind";
                return false;
            }
            entry.previous = *parsedPrevious;
        }
        // The field is optional, and leaving it out keeps the default of PanelEntry. When present
        // it must be a real JSON boolean: 1 or a quoted "true" is refused.
        if (const Json* shown = engine::Member(item, "shown")) {
            if (!shown->is_boolean()) {
                *error = at + ".shown: must be true or false";
                return false;
            }
            entry.shown = shown->get<bool>();
        }
        // The search covers the entries accepted so far, so the second of two equal kinds is the
        // one reported. Unique kinds also mean that the searches by kind below can match one entry
        // at most.
        const bool duplicate = std::any_of(entries.begin(), entries.end(),
                                           [&](const PanelEntry& e) { return e.kind == entry.kind; });
        if (duplicate) {
            *error = at + ".kind: \"" + kind + "\" is listed twice";
            return false;
        }
        entries.push_back(entry);
    }
    // This needs a loop of its own because previous may name a panel that stands later in the
    // list. Each item either added one entry or ended the function, so i is also the item's place
    // in the JSON list.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].previous == PanelsType::none) continue;
        const auto target = std::find_if(entries.begin(), entries.end(),
                                         [&](const PanelEntry& e) { return e.kind == entries[i].previous; });
        // An entry whose previous is an Overlay or Freeze panel fails here just like one whose
        // previous is not in the list, and both get the same message.
        if (target == entries.end() || target->type != PanelStateType::NotOverlay) {
            *error = where + "[" + std::to_string(i) + "].previous: must name a page (NotOverlay) of the same scene";
            return false;
        }
    }
    // The check runs one way: each required kind must be present, while further valid kinds in the
    // list are accepted.
    for (PanelsType kind : required) {
        const bool present = std::any_of(entries.begin(), entries.end(), [kind](const PanelEntry& e) { return e.kind == kind; });
        if (!present) {
            *error = where + ": the panel \"" + std::string(Name(kind)) + "\" is missing";
            return false;
        }
    }
    const auto exitPanel = std::find_if(entries.begin(), entries.end(),
                                        [](const PanelEntry& e) { return e.kind == PanelsType::ExitPanel; });
    // Both required lists passed in by LoadPanelCatalog contain ExitPanel, so a missing one has
    // been reported by now. The test against end() matters for a list that does not require it.
    if (exitPanel != entries.end() && exitPanel->type != PanelStateType::Overlay) {
        *error = where + ": the panel \"ExitPanel\" must be an Overlay, which the back key opens and closes";
        return false;
    }
    *out = std::move(entries);
    return true;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A kind added here becomes mandatory in the "Menu new" list of panels.json.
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

// Both scenes are read into a local catalog that is moved to out at the very end, so a fault in
// "Main" does not leave a new menu list behind in out.
bool LoadPanelCatalog(const std::filesystem::path& file, PanelCatalog* out, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    const std::string name = file.string();
    PanelCatalog catalog;
    catalog.webSite = engine::MemberText(*document, "webSite");
    if (!engine::IsWebAddress(catalog.webSite) || catalog.webSite.back() == '/') {
        *error = name + ": webSite: must be an http or https address without a trailing '/'";
        return false;
    }
    const Json* scenes = engine::Member(*document, "scenes");
    // Without a "scenes" member both pointers are null, and the fault is then reported as a
    // missing "Menu new".
    const Json* menu = scenes ? engine::Member(*scenes, "Menu new") : nullptr;
    const Json* main = scenes ? engine::Member(*scenes, "Main") : nullptr;
    if (!menu) {
        *error = name + ": scenes.Menu new: missing";
        return false;
    }
    if (!main) {
        *error = name + ": scenes.Main: missing";
        return false;
    }
    if (!ReadScene(*menu, name + ": scenes.Menu new", MenuPanelKinds(), &catalog.menu, error)) return false;
    if (!ReadScene(*main, name + ": scenes.Main", MainPanelKinds(), &catalog.main, error)) return false;
    // Overlays that start shown are not counted. Two shown pages give 2 and are refused, while one
    // shown page beside a shown overlay gives 1 and passes. The rule covers the menu alone; "Main"
    // has no such count.
    const long shownPages = std::count_if(catalog.menu.begin(), catalog.menu.end(), [](const PanelEntry& e) {
        return e.shown && e.type == PanelStateType::NotOverlay;
    });
    if (shownPages != 1) {
        *error = name + ": scenes.Menu new: exactly one page must be shown when the menu opens (its start page)";
        return false;
    }
    *out = std::move(catalog);
    return true;
}
