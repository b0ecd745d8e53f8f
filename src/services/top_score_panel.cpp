// TopScorePanel: the upload on opening, the page requests and the rows they bring.
#include "services/top_score_panel.h"

#include <memory>
#include <optional>
#include <string>

#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/json.h"
#include "platform/ui/text.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "services/admob_banner.h"
#include "services/firebase_notification_controller.h"
#include "services/make_scrool_view.h"
#include "services/metrix_tracher.h"
#include "state/local_db.h"

namespace {

// Runs the leaderboard from opening the panel to filling its rows. OnEnable starts the progress
// upload and asks for the first page through NextPage; NextPage and BackPage move pageId and hand
// it to TopScoreCaller, which starts TopScoreInvoker for the exchange with the server. A non-empty
// answer goes to ShowPage, which sets the paging buttons, stores the page's data in LocalDB and
// passes the rows to the scroll view. pageId is shared by these steps: it is the page requested
// and also the base of the ranks shown. ShowBanner does nothing while there is no AdmobBanner.
void ShowBanner() {
    if (AdmobBanner::Instance) AdmobBanner::Instance->ShowBanner();
}

// An entry's member at a position of its own order, or nullptr.
const engine::Json* MemberAt(const engine::Json& entry, std::size_t position) {
    // Positions count from 0, so 1 is the entry's second member. The size test keeps std::advance
    // from running past the end, and anything but an object gives nullptr.
    if (!entry.is_object() || position >= entry.size()) return nullptr;
    auto it = entry.begin();
    std::advance(it, static_cast<long>(position));
    return &it.value();
}

}  // namespace

void TopScorePanel::OnEnable() {
    StartCoroutine(SetScoreBefore());
    if (MetrixTracher::Instance) MetrixTracher::Instance->CallLeaderboardSlugSlugEvent();
    if (FirebaseNotificationController::Instance) FirebaseNotificationController::Instance->LogClickOnLeaderBoardEvent();
    // NextPage adds one before it asks, so starting from 0 opens the panel on page 1 even if it
    // was closed on a later page.
    pageId = 0;
    NextPage();
}

void TopScorePanel::OnDisable() {
    if (AdmobBanner::Instance) AdmobBanner::Instance->HideBanner();
}

engine::Routine TopScorePanel::SetScoreBefore() {
    LevelScores* scores = LevelScores::Instance;
    if (!scores) co_return;
    // The upload runs on the run-long component, so leaving the panel does not cut it off.
    engine::RoutineHandle upload = scores->StartCoroutine(scores->SetLevelScoreRequest(false));
    co_await upload;
}

void TopScorePanel::NextPage() {
    // On the last page the number stays put, but the request is still sent: with MaxPage 10, page
    // 10 asks for page 10 again. BackPage does the same at page 1.
    pageId = std::min(pageId + 1, MaxPage);
    if (PageTXT) PageTXT->text = std::to_string(pageId);
    TopScoreCaller(pageId);
}

void TopScorePanel::BackPage() {
    pageId = std::max(pageId - 1, 1);
    if (PageTXT) PageTXT->text = std::to_string(pageId);
    TopScoreCaller(pageId);
}

void TopScorePanel::TopScoreCaller(int pageID) {
    // Without a stored username no request is made; the player is sent to the login panel with an
    // error instead.
    if (LocalDB::Username().empty()) {
        if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::RequestFailed);
        return;
    }
    engine::HttpForm form;
    form.AddField("page", static_cast<long long>(pageID));
    StartCoroutine(TopScoreInvoker(std::move(form)));
}

// The form is taken by value so that the coroutine owns it; TopScoreCaller has returned long
// before the exchange ends.
engine::Routine TopScorePanel::TopScoreInvoker(engine::HttpForm form) {
    // Shared between this routine and the callback, so the callback has a valid place to write
    // whichever of the two lives longer. It stays empty when there is no server object or the
    // callback brings no text, and both cases take the failure branch below.
    auto result = std::make_shared<std::optional<std::string>>();
    if (ServerCommunications* server = ServerCommunications::Instanse) {
        engine::RoutineHandle exchange = StartCoroutine(server->OveralCorountine(
            std::move(form), [result](std::optional<std::string> text) { *result = std::move(text); }, true, "POST",
            Urls::TopScore));
        co_await exchange;
    }
    if (!*result || (*result)->empty()) {
        if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::start);
    } else {
        ShowPage(**result);
    }
    ShowBanner();
}

void TopScorePanel::ShowPage(const std::string& answer) {
    const std::optional<engine::Json> page = engine::ParseJson(answer);
    if (!page || !page->is_object()) {
        // Nothing of an unreadable page is shown; the list stays as it was.
        engine::Debug::LogError("TopScorePanel: the leaderboard page is not a JSON object");
        return;
    }
    const engine::Json* links = engine::Member(*page, "links");
    // A link counts only when it is there and not null. If "links" itself is missing, both buttons
    // are hidden.
    auto present = [links](const char* name) {
        const engine::Json* link = links ? engine::Member(*links, name) : nullptr;
        return link && !link->is_null();
    };
    if (previousButton) previousButton->SetActive(present("prev"));
    if (nextButton) nextButton->SetActive(present("next"));
    const engine::Json* data = engine::Member(*page, "data");
    LocalDB::TopScore(data ? engine::JsonText(*data) : std::string());
    // Three parallel lists: the same index in each makes one row. Every entry adds to all three,
    // with an empty name if it has none, so the rows stay aligned.
    std::vector<std::string> names, scores, ranks;
    if (data && data->is_array()) {
        for (std::size_t i = 0; i < data->size(); ++i) {
            const engine::Json& entry = (*data)[i];
            const engine::Json* name = MemberAt(entry, 1);
            names.push_back(name ? engine::JsonText(*name) : std::string());
            scores.push_back(std::to_string(engine::JsonAsInt(MemberAt(entry, 2))));
            // Ranks are worked out from the position, assuming ten entries to a page: on page 3
            // the entry at index 4 gets (3 - 1) * 10 + 4 + 1 = 25.
            ranks.push_back(std::to_string((pageId - 1) * 10 + static_cast<int>(i) + 1));
        }
    }
    if (MakeScroolView_Username) MakeScroolView_Username->MakeText(names, scores, ranks);
}

// One active panel in NativePanels is enough to hide the banner, wherever it stands in the list.
// With an inactive panel followed by an active one, the first pass may show the banner, and the
// second hides it and returns. An empty list leaves the banner as it is.
void TopScorePanel::HideBannerAds() {
    for (engine::GameObject* panel : NativePanels) {
        if (!panel) continue;
        if (panel->activeSelf()) {
            if (AdmobBanner::Instance) AdmobBanner::Instance->HideBanner();
            return;
        }
        if (gameObject().activeSelf()) ShowBanner();
    }
}
