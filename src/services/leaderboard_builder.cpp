// Builds the leaderboard page: title, page number between the two page buttons, the list and
// its row template (rank, name, score on a band, and the mark of the player's own row), the
// columns' titles over it.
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
constexpr float kRowHeight = 56.0f;
constexpr float kHeaderHeight = 48.0f;
// The board from below the title and the back button to above the page buttons, which stay
// clear of the banner along the bottom.
constexpr float kBoardTop = 175.0f;
constexpr float kBoardHeight = 610.0f;
constexpr float kInset = 20.0f;
constexpr float kButtonsFromBottom = -180.0f;
constexpr engine::Color kRowText{0.12f, 0.12f, 0.16f, 1.0f};
constexpr engine::Color kRowBand = engine::Color::FromRgb(0xE4EDF5);
constexpr engine::Color kOwnMark = engine::Color::FromRgb(0xE8A317);
constexpr engine::Color kHeaderText = engine::Color::FromRgb(0x6B5330);
// A row's band and the list's area take no picture of their own: plain areas of their colour.
constexpr const char* kSpriteArea = "ListArea";

struct Column {
    const char* name;
    const char* title;
    float x;
    float width;
    engine::TextAnchor alignment;
};
constexpr Column kColumns[] = {
    {"Rank", "Rank", 20.0f, 140.0f, engine::TextAnchor::MiddleLeft},
    {"Name", "Player", 180.0f, 700.0f, engine::TextAnchor::MiddleLeft},
    {"Score", "Score", 900.0f, 280.0f, engine::TextAnchor::MiddleRight},
};

// One cell of a row: an element with its label as first child.
void AddCell(engine::Scene& scene, engine::GameObject& row, const Column& column) {
    engine::GameObject& cell =
        ui::CreateElement(scene, column.name, row, {0.0f, 0.5f}, {column.x, 0.0f}, {column.width, kRowHeight});
    engine::GameObject& label = ui::CreateElement(scene, "Label", cell);
    ui::AddText(label, "", 36, kRowText).alignment = column.alignment;
}

// The mark of the player's own row: a gold frame around the row and a "You" tag beside the
// name, clear of the texts.
void AddOwnMark(engine::Scene& scene, engine::GameObject& row) {
    engine::GameObject& own = ui::CreateElement(scene, "Own", row);
    constexpr float kEdge = 5.0f;
    struct Edge {
        const char* name;
        engine::Vector2 anchor;
        engine::Vector2 size;
    };
    const Edge edges[] = {{"Top", {0.5f, 0.0f}, {kRowWidth, kEdge}},
                          {"Bottom", {0.5f, 1.0f}, {kRowWidth, kEdge}},
                          {"Left", {0.0f, 0.5f}, {kEdge * 2, kRowHeight}},
                          {"Right", {1.0f, 0.5f}, {kEdge, kRowHeight}}};
    for (const Edge& edge : edges) {
        engine::GameObject& bar = ui::CreateElement(scene, edge.name, own, edge.anchor, {0.0f, 0.0f}, edge.size);
        ui::AddImage(bar, kSpriteArea, kOwnMark).raycastTarget = false;
    }
    engine::GameObject& tag = ui::CreateElement(scene, "You", own, {0.0f, 0.5f}, {800.0f, 0.0f}, {130.0f, 40.0f});
    ui::AddImage(tag, kSpriteArea, kOwnMark).raycastTarget = false;
    engine::GameObject& label = ui::CreateElement(scene, "Label", tag);
    ui::AddText(label, "You", 28, engine::Color::White()).fontStyle = engine::FontStyle::Bold;
    own.SetActive(false);
}

engine::GameObject& RowTemplate(engine::Scene& scene) {
    engine::GameObject& row = scene.CreateObject("TopScoreRow");
    engine::RectTransform& rect = row.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {kRowWidth, kRowHeight};
    // The band takes the pointer, so the wheel over a row scrolls the list.
    ui::AddImage(row, kSpriteArea, kRowBand);
    for (const Column& column : kColumns) AddCell(scene, row, column);
    AddOwnMark(scene, row);
    row.SetActive(false);
    return row;
}

// The columns' titles over the list.
void AddHeader(engine::Scene& scene, engine::GameObject& frame) {
    engine::GameObject& header =
        ui::CreateElement(scene, "Header", frame, {0.5f, 0.0f}, {0.0f, kInset}, {kRowWidth, kHeaderHeight});
    for (const Column& column : kColumns) {
        engine::GameObject& cell = ui::CreateElement(scene, column.name, header, {0.0f, 0.5f},
                                                     {column.x, 0.0f}, {column.width, kHeaderHeight});
        engine::Text& title = ui::AddText(cell, column.title, 30, kHeaderText, column.alignment);
        title.fontStyle = engine::FontStyle::Bold;
    }
}

}  // namespace

void BuildMenuLeaderboard(SceneContext& ctx) {
    engine::GameObject* page = FindPanelObject(ctx, PanelsType::topScore);
    if (!page) return;
    engine::GameObject& title = ui::CreateElement(ctx.scene, "Title", *page, {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 100.0f});
    ui::AddText(title, "Leaderboard", 56, engine::Color::Black()).fontStyle = engine::FontStyle::Bold;

    engine::GameObject& frame = ui::CreateElement(ctx.scene, "Board", *page, {0.5f, 0.0f}, {0.0f, kBoardTop},
                                                     {kRowWidth + 80.0f, kBoardHeight});
    ui::AddImage(frame, kSpriteDialog);
    AddHeader(ctx.scene, frame);
    engine::GameObject& rows = ui::CreateElement(ctx.scene, "Rows", frame);
    rows.GetComponent<engine::RectTransform>()->Stretch(40.0f, kInset + kHeaderHeight + 4.0f, 40.0f, kInset);
    // Clear, but it takes the pointer: the wheel between the rows scrolls the list too.
    ui::AddImage(rows, kSpriteArea, engine::Color::Clear());
    rows.AddComponent<engine::VerticalLayoutGroup>().spacing = 4.0f;
    MakeScroolView& list = frame.AddComponent<MakeScroolView>();
    list.Parent = &rows;
    list.ContentElement_TextWithLine = &RowTemplate(ctx.scene);

    TopScorePanel& panel = page->AddComponent<TopScorePanel>();
    panel.MakeScroolView_Username = &list;
    engine::GameObject& number = ui::CreateElement(ctx.scene, "Page", *page, {0.5f, 1.0f}, {0.0f, kButtonsFromBottom}, {200.0f, 90.0f});
    panel.PageTXT = &ui::AddText(number, "1", 48, engine::Color::Black());
    engine::Button& previous = ui::CreateButton(ctx.scene, "Previous", *page, {0.5f, 1.0f}, {-300.0f, kButtonsFromBottom},
                                                {300.0f, 100.0f}, kSpriteButton, "Previous");
    previous.onClick.AddListener(&panel, &TopScorePanel::BackPage);
    engine::Button& next = ui::CreateButton(ctx.scene, "Next", *page, {0.5f, 1.0f}, {300.0f, kButtonsFromBottom},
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
