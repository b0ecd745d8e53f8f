// Rect layout in reference pixels, scaled to the screen, and the list container.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

using engine::Rect;
using engine::RectTransform;
using ui_tests::UiFixture;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST(Layout, CanvasKeepsTheReferenceAreaOnAnyScreen) {
    UiFixture f;
    const engine::Canvas& canvas = *f.canvas->GetComponent<engine::Canvas>();
    struct Case {
        int width, height;
        float scale, unitsWide, unitsHigh;
    };
    // Same shape: scaled; wider: extra width; taller: extra height.
    for (const Case& c : {Case{1920, 1080, 1.0f, 1920, 1080}, Case{1280, 720, 2.0f / 3.0f, 1920, 1080},
                          Case{2560, 1080, 1.0f, 2560, 1080}, Case{1920, 1440, 1.0f, 1920, 1440}}) {
        engine::Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.size().x, c.unitsWide, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.unitsHigh, 1e-2f);
    }
}

TEST(Layout, AnchorsPivotSizeAndScale) {
    UiFixture f;
    engine::Screen::SetResolution(1280, 720);
    // A box of 400 x 200 whose centre sits 100 px right of the canvas centre.
    engine::GameObject& box = engine::ui::CreateElement(f.scene(), "Box", *f.canvas, {0.5f, 0.5f}, {100.0f, 0.0f}, {400.0f, 200.0f});
    ExpectRect(box.GetComponent<RectTransform>()->rect(), 860.0f, 440.0f, 400.0f, 200.0f);
    // On the 1280 x 720 screen everything is two thirds as large.
    ExpectRect(box.GetComponent<RectTransform>()->screenRect(), 860.0f * 2 / 3, 440.0f * 2 / 3, 400.0f * 2 / 3, 200.0f * 2 / 3);

    // A child stretched with margins, and one pinned to the bottom-right corner.
    engine::GameObject& inner = engine::ui::CreateElement(f.scene(), "Inner", box);
    inner.GetComponent<RectTransform>()->Stretch(10.0f, 20.0f, 30.0f, 40.0f);
    ExpectRect(inner.GetComponent<RectTransform>()->rect(), 870.0f, 460.0f, 360.0f, 140.0f);
    engine::GameObject& corner = engine::ui::CreateElement(f.scene(), "Corner", box, {1.0f, 1.0f}, {-10.0f, -10.0f}, {50.0f, 50.0f});
    ExpectRect(corner.GetComponent<RectTransform>()->rect(), 1200.0f, 580.0f, 50.0f, 50.0f);

    // A scale of 0.5 shrinks the box about its centre, and its children with it.
    box.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(box.GetComponent<RectTransform>()->rect(), 960.0f, 490.0f, 200.0f, 100.0f);
    ExpectRect(corner.GetComponent<RectTransform>()->rect(), 1100.0f, 530.0f, 50.0f, 50.0f);
}

TEST(Layout, ListStacksItsActiveChildren) {
    UiFixture f;
    engine::GameObject& listObject = engine::ui::CreateElement(f.scene(), "List", *f.canvas, {0.0f, 0.0f}, {100.0f, 100.0f}, {600.0f, 800.0f});
    engine::VerticalLayoutGroup& list = listObject.AddComponent<engine::VerticalLayoutGroup>();
    list.paddingLeft = 10.0f;
    list.paddingRight = 20.0f;
    list.paddingTop = 5.0f;
    list.spacing = 8.0f;

    auto addRow = [&](const char* name, float height) -> engine::GameObject& {
        engine::GameObject& row = engine::ui::CreateElement(f.scene(), name, listObject);
        row.GetComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {50.0f, height});
        return row;
    };
    engine::GameObject& first = addRow("First", 40.0f);
    engine::GameObject& hidden = addRow("Hidden", 1000.0f);
    hidden.SetActive(false);
    engine::GameObject& second = addRow("Second", 60.0f);
    // A text row takes the height of its two lines (36 px font, a quarter more per line).
    engine::GameObject& textRow = engine::ui::CreateElement(f.scene(), "Text", listObject);
    textRow.GetComponent<RectTransform>()->sizeDelta = {0.0f, 0.0f};
    textRow.GetComponent<RectTransform>()->anchorMin = textRow.GetComponent<RectTransform>()->anchorMax = {0.0f, 0.0f};
    engine::ui::AddText(textRow, "two\nlines", 36);

    ExpectRect(first.GetComponent<RectTransform>()->rect(), 110.0f, 105.0f, 570.0f, 40.0f);
    ExpectRect(second.GetComponent<RectTransform>()->rect(), 110.0f, 153.0f, 570.0f, 60.0f);
    ExpectRect(textRow.GetComponent<RectTransform>()->rect(), 110.0f, 221.0f, 570.0f, 90.0f);
    EXPECT_FLOAT_EQ(list.ContentHeight(), 5.0f + 40.0f + 8.0f + 60.0f + 8.0f + 90.0f);

    // Hiding a row closes the gap at once.
    first.SetActive(false);
    ExpectRect(second.GetComponent<RectTransform>()->rect(), 110.0f, 105.0f, 570.0f, 60.0f);
}
