// Builds the leaderboard page: title, page number between the two page buttons, the list and
// its row template (rank, name, score, and the mark of the player's own row).
#include "services/leaderboard_builder.h"

#include "menus/ui_common.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "services/make_scrool_view.h"
#include "services/top_score_panel.h"

namespace ui = engine::ui;

namespace {

constexpr float kRowWidth = 1200.0f;
constexpr float kRowHeight = 64.0f;

// One cell of a row: an element with its label as first child.
void AddCell(engine::Scene& scene, engine::GameObject& row, const char* name, float x, float width,
             engine::TextAnchor alignment) {
    engine::GameObject& cell = ui::CreateElement(scene, name, row, {0.0f, 0.5f}, {x + width / 2, 0.0f}, {width, kRowHeight});
    engine::GameObject& label = ui::CreateElement(scene, "Label", cell);
    ui::AddText(label, "", 36, engine::Color::Black()).alignment = alignment;
}

engine::GameObject& RowTemplate(engine::Scene& scene) {
    engine::GameObject& row = scene.CreateObject("TopScoreRow");
    engine::RectTransform& rect = row.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {kRowWidth, kRowHeight};
    AddCell(scene, row, "Rank", 20.0f, 140.0f, engine::TextAnchor::MiddleLeft);
    AddCell(scene, row, "Name", 180.0f, 700.0f, engine::TextAnchor::MiddleLeft);
    AddCell(scene, row, "Score", 900.0f, 280.0f, engine::TextAnchor::MiddleRight);
    // The player's own row: a light band behind the cells.
    engine::GameObject& own = ui::CreateElement(scene, "Own", row);
    ui::AddImage(own, kSpritePanel, engine::Color{1.0f, 0.85f, 0.3f, 0.45f});
    own.SetActive(false);
    row.SetActive(false);
    return row;
}

}  // namespace

void BuildMenuLeaderboard(SceneContext& ctx) {
    engine::GameObject* page = FindPanelObject(ctx, PanelsType::topScore);
    if (!page) return;
    engine::GameObject& title = ui::CreateElement(ctx.scene, "Title", *page, {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 100.0f});
    ui::AddText(title, "Leaderboard", 56, engine::Color::Black()).fontStyle = engine::FontStyle::Bold;

    engine::GameObject& frame = ui::CreateElement(ctx.scene, "Board", *page, {0.5f, 0.5f}, {0.0f, -20.0f}, {kRowWidth + 80.0f, 720.0f});
    ui::AddImage(frame, kSpriteDialog);
    engine::GameObject& rows = ui::CreateElement(ctx.scene, "Rows", frame);
    rows.GetComponent<engine::RectTransform>()->Stretch(40.0f, 30.0f, 40.0f, 30.0f);
    rows.AddComponent<engine::VerticalLayoutGroup>().spacing = 4.0f;
    MakeScroolView& list = frame.AddComponent<MakeScroolView>();
    list.Parent = &rows;
    list.ContentElement_TextWithLine = &RowTemplate(ctx.scene);

    TopScorePanel& panel = page->AddComponent<TopScorePanel>();
    panel.MakeScroolView_Username = &list;
    engine::GameObject& number = ui::CreateElement(ctx.scene, "Page", *page, {0.5f, 1.0f}, {0.0f, -230.0f}, {200.0f, 90.0f});
    panel.PageTXT = &ui::AddText(number, "1", 48, engine::Color::Black());
    engine::Button& previous = ui::CreateButton(ctx.scene, "Previous", *page, {0.5f, 1.0f}, {-300.0f, -230.0f},
                                                {300.0f, 100.0f}, kSpriteButton, "Previous");
    previous.onClick.AddListener(&panel, &TopScorePanel::BackPage);
    engine::Button& next = ui::CreateButton(ctx.scene, "Next", *page, {0.5f, 1.0f}, {300.0f, -230.0f},
                                            {300.0f, 100.0f}, kSpriteButton, "Next");
    next.onClick.AddListener(&panel, &TopScorePanel::NextPage);
    panel.previousButton = &previous.gameObject();
    panel.nextButton = &next.gameObject();

    // Panels that cover the leaderboard: the message panel and the exit question; closing the
    // message brings the banner back.
    if (ctx.canvas) {
        if (engine::Transform* messages = ctx.canvas->transform().Find("MessagePanel/Panel")) {
            panel.NativePanels.push_back(&messages->gameObject());
            if (engine::Transform* ok = messages->Find("Frame/Close")) {
                if (auto* close = ok->gameObject().GetComponent<engine::Button>()) {
                    close->onClick.AddListener(&panel, &TopScorePanel::HideBannerAds);
                }
            }
        }
    }
    if (engine::GameObject* exitPanel = FindPanelObject(ctx, PanelsType::ExitPanel)) panel.NativePanels.push_back(exitPanel);
}
