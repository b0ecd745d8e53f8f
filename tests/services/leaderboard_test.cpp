// The leaderboard panel in "Menu new": against the real game server (pages, ranks, the
// upload on opening, the analytics of each opening) and against a server that sends fixed
// pages (scores by position, links, the page limits).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "menus/error.h"
#include "menus/error_panel.h"
#include "platform/sdk/firebase.h"
#include "platform/sdk/metrix.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "services/admob_banner.h"
#include "services/make_scrool_view.h"
#include "services/top_score_panel.h"
#include "services_fixture.h"

namespace {

using services_tests::ServicesTest;

// A server that answers every page request with the page text it holds, and notes the pages
// asked for.
class FixedPageServer {
public:
    // The route is registered and the port bound before the thread starts, so a test can read
    // port() as soon as the constructor returns and the handler is in place for the first request.
    FixedPageServer() {
        http_.Post("/api/TopScore", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test swaps the page or reads the
            // list, so both are touched only under this lock.
            std::lock_guard lock(mutex_);
            // Noted before the answer is set, so a page whose rows have reached the panel is
            // already in the list.
            pages_.push_back(req.get_param_value("page"));
            res.set_content(page_, "application/json");
        });
        // One request per connection, so that stopping never waits on an idle one.
        http_.set_keep_alive_max_count(1);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // Waits for the listening thread to come up, at most 500 rounds of 2 ms, about a second;
        // after that the constructor returns either way.
        for (int i = 0; i < 500 && !http_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Stopping makes the listening call return, which lets the join finish. The join cannot be
    // left out: destroying a thread that is still joinable ends the program. The members the
    // handler uses are still alive at this point.
    ~FixedPageServer() {
        http_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    // Takes effect for requests handled from now on, so a test calls it before it opens the panel.
    void Answer(std::string page) {
        std::lock_guard lock(mutex_);
        page_ = std::move(page);
    }
    // Returns a copy made under the lock, so the caller can sort or compare it while further
    // requests arrive.
    std::vector<std::string> Pages() {
        std::lock_guard lock(mutex_);
        return pages_;
    }

private:
    httplib::Server http_;
    std::thread thread_;
    std::mutex mutex_;
    std::string page_ = R"({"data":[],"links":{}})";
    std::vector<std::string> pages_;
    int port_ = 0;
};

class Leaderboard : public ServicesTest {
protected:
    PanelID* Board() { return navigator().ReturnThisPanel(PanelsType::topScore); }
    TopScorePanel& panel() { return *Board()->gameObject().GetComponent<TopScorePanel>(); }
    MakeScroolView& list() { return *panel().MakeScroolView_Username; }
    // Steps a single frame and does not wait for the server, so tests that need rows follow it
    // with Until.
    void Open() {
        navigator().ShowThisPanel(PanelsType::topScore);
        h.Frame();
    }
    // The labels of each row: rank, name, score.
    std::vector<std::vector<std::string>> Rows() {
        // Relies on the row's layout: children 0, 1 and 2 are the cells, and the text sits on the
        // first child of each. Changing the row's children breaks this helper and OwnRowMarked,
        // which takes child 3 as the mark.
        std::vector<std::vector<std::string>> rows;
        for (engine::GameObject* row : list().Rows()) {
            std::vector<std::string> cells;
            for (int i = 0; i < 3; ++i) {
                cells.push_back(row->transform().GetChild(i)->GetChild(0)->gameObject().GetComponent<engine::Text>()->text);
            }
            rows.push_back(cells);
        }
        return rows;
    }
    bool OwnRowMarked(std::size_t row) { return list().Rows()[row]->transform().GetChild(3)->gameObject().activeSelf(); }
    int Slugs(const std::string& slug) {
        // Looks the slug up without inserting it, so one that was never recorded counts as 0 and
        // the service's counts stay untouched.
        auto it = engine::sdk::Metrix::Current().recorded().find(slug);
        return it == engine::sdk::Metrix::Current().recorded().end() ? 0 : it->second;
    }
    int Named(const std::string& name) {
        const auto& logged = engine::sdk::Firebase::Current().logged();
        auto it = logged.find(name);
        return it == logged.end() ? 0 : it->second;
    }
};

TEST_F(Leaderboard, PageTwoOfTheRealServerShowsRanksElevenToThirteen) {
    StartServer();
    // Thirteen players with the scores 130, 120, ..., 10; the viewer is the twelfth.
    std::vector<backend_test::RunningServer::Player> players;
    for (int i = 0; i < 13; ++i) {
        // Player i gets 130 - 10 * i, so the scores are all different and the order is certain:
        // index 11 has 130 - 110 = 20 and stands twelfth, second on page two.
        players.push_back(server->Guest("device-" + std::to_string(i)));
        auto answer = server->Post("setScore", backend_test::UploadForm(players.back(), 130 - 10 * i,
                                                                         backend_test::LevelScoresDocument(),
                                                                         backend_test::GunInfoDocument()));
        ASSERT_EQ(answer.status, 200) << answer.body;
    }
    OpenGameMenu();
    LocalDB::Uuid(players[11].uuid);
    LocalDB::ApiToken(players[11].token);
    LocalDB::Username(players[11].username);
    LocalDB::IsLogin("1");
    // The same 20 the server already holds for this player, so the upload on opening does not
    // change the ranking.
    LocalDB::PlayerScore("20");

    Open();
    EXPECT_EQ(panel().PageTXT->text, "1");
    // The page number is set at once, but the rows come with the server's answer and have to be
    // waited for. A full page is ten rows.
    ASSERT_TRUE(Until([&] { return Rows().size() == 10; }));
    EXPECT_EQ(Rows()[0], (std::vector<std::string>{"1", players[0].username, "130"}));
    EXPECT_FALSE(panel().previousButton->activeSelf());
    EXPECT_TRUE(panel().nextButton->activeSelf());
    // The banner shows with the page, once it has loaded.
    EXPECT_TRUE(Until([&] { return engine::sdk::MobileAds::Current().ShownBanner() != nullptr; }));

    // The player has scrolled down the first page; the next one is read from its top.
    engine::VerticalLayoutGroup& layout = *list().Parent->GetComponent<engine::VerticalLayoutGroup>();
    // Any offset other than zero would do; it makes the later check for 0 prove that changing the
    // page resets the scroll.
    layout.scrollOffset = 120.0f;
    panel().NextPage();
    EXPECT_EQ(panel().PageTXT->text, "2");
    // Three rows cannot be mistaken for the ten of page one, so this wait ends only when the
    // second page is in the list.
    ASSERT_TRUE(Until([&] { return Rows().size() == 3; }));
    EXPECT_EQ(layout.scrollOffset, 0.0f);
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"11", players[10].username, "30"},
                                                             {"12", players[11].username, "20"},
                                                             {"13", players[12].username, "10"}}));
    EXPECT_FALSE(OwnRowMarked(0));
    EXPECT_TRUE(OwnRowMarked(1)) << "the player's own row is marked";
    EXPECT_TRUE(panel().previousButton->activeSelf());
    EXPECT_FALSE(panel().nextButton->activeSelf());

    // Leaving the panel hides the banner and empties the list.
    navigator().ShowThisPanel(PanelsType::start);
    h.Frame();
    EXPECT_EQ(engine::sdk::MobileAds::Current().ShownBanner(), nullptr);
    EXPECT_TRUE(list().Rows().empty());
}

TEST_F(Leaderboard, EachOpeningUploadsAndRecordsOneEventInEachService) {
    StartServer();
    OpenGameMenu();
    const auto player = SignInOnServer();
    LocalDB::PlayerScore("75");
    // The counts must equal the number of the opening, 1 and then 2, which catches both a missed
    // event and a doubled one. Going back to the start panel in each round makes the next Open a
    // new opening.
    for (int opening = 1; opening <= 2; ++opening) {
        Open();
        EXPECT_EQ(Slugs(content->services.leaderboardSlug), opening);
        EXPECT_EQ(Named("ClickOnLeaderboardButton"), opening);
        navigator().ShowThisPanel(PanelsType::start);
        h.Frame();
    }
    // The opening's upload reached the server.
    ASSERT_TRUE(Until([&] {
        // Asked again on each try, because the upload runs in the background. A missing total
        // reads as -1, so it cannot pass for the expected 75.
        auto answer = server->Post("levelScores", {{"uuid", player.uuid}, {"api_token", player.token}});
        return answer.json.value("totalScore", -1) == 75;
    }));
}

TEST_F(Leaderboard, WithoutASignedInPlayerTheLoginPanelOpensAndNothingIsAsked) {
    FixedPageServer pages;
    awayPort = pages.port();
    OpenGameMenu();
    // The empty username is what makes the player count as not signed in here.
    LocalDB::Username("");
    Open();
    // A few extra frames give a wrongly sent request a chance to show up before the list of pages
    // is checked for being empty.
    h.Frames(3);
    EXPECT_TRUE(navigator().ReturnThisPanel(PanelsType::LoginPanel)->gameObject().activeSelf());
    EXPECT_EQ(ErrorPanel::Instance->ShownLines(),
              std::vector<std::string>{Error::ErrorDescription(Error::errors::RequestFailed)});
    EXPECT_TRUE(pages.Pages().empty());
}

TEST_F(Leaderboard, EntriesAreReadByPositionAndLinksByPresence) {
    FixedPageServer pages;
    awayPort = pages.port();
    OpenGameMenu();
    LocalDB::Username("robin");
    // The third entry has other key names and an extra value, yet its second and third values
    // become name and score. Its first value is 0 but the row shows 3, so the rank comes from the
    // place in the list. Fractions are cut toward zero: 12.9 gives 12 and -7.5 gives -7, not -8. A
    // null or absent link hides its button, and absent data gives no rows.
    const struct {
        const char* page;
        std::vector<std::vector<std::string>> rows;
        bool previous, next;
    } cases[] = {
        {R"({"data":[{"r":1,"who":"robin","score":12.9},{"r":2,"who":"wren","score":"40"},{"x":0,"n":"kite","s":-7.5,"extra":9}],)"
         R"("links":{"prev":null,"next":"http://x/TopScore?page=2"}})",
         {{"1", "robin", "12"}, {"2", "wren", "40"}, {"3", "kite", "-7"}}, false, true},
        {R"({"data":[],"links":{"prev":"p","next":null}})", {}, true, false},
        {R"({"data":[{"r":1,"who":"robin","score":5}]})", {{"1", "robin", "5"}}, false, false},
        {R"({"links":{"prev":"p","next":"n"}})", {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        pages.Answer(c.page);
        // Closing the panel first empties the list and makes the next Open ask for the page just
        // set.
        navigator().ShowThisPanel(PanelsType::start);
        h.Frame();
        Open();
        // A list emptied by closing already equals the rows of a case without entries, so the next
        // button's state is waited for as well.
        ASSERT_TRUE(Until([&] { return pages.Pages().size() > 0 && Rows() == c.rows && panel().nextButton->activeSelf() == c.next; }));
        EXPECT_EQ(panel().previousButton->activeSelf(), c.previous);
        // Looking at the board, even with the player's own row on it, leaves the stored top score
        // empty.
        EXPECT_EQ(LocalDB::TopScore(), "");
    }
}

TEST_F(Leaderboard, ThePageButtonsStopAtTheFirstAndTheLastPage) {
    FixedPageServer pages;
    awayPort = pages.port();
    OpenGameMenu();
    LocalDB::Username("robin");
    Open();
    panel().BackPage();
    EXPECT_EQ(panel().PageTXT->text, "1");
    // Nine steps lead from page 1 to 10 and the tenth stays there. The calls go straight to the
    // panel, so the limit holds even though the fixed page has no next link.
    for (int i = 0; i < 10; ++i) panel().NextPage();
    EXPECT_EQ(panel().PageTXT->text, "10");
    // A press at a limit still asks for the page again: one request for opening, one for BackPage
    // on page 1, nine for pages 2 to 10 and one more for page 10 make 12.
    ASSERT_TRUE(Until([&] { return pages.Pages().size() == 12; }));
    // The requests run side by side, so they may arrive in any order.
    std::vector<std::string> asked = pages.Pages();
    // Sorted as text, not as numbers, which is why 10 stands before 2 in the expected list.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "1", "10", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

}  // namespace
