// The event system: which element a press lands on, and press, release and click as a player
// expects them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

using Heard = std::vector<std::string>;
using ui_tests::UiFixture;

TEST(PointerEvents, TopmostActiveTargetTakesThePress) {
    UiFixture f;
    engine::GameObject& back = f.Area("back", *f.canvas, {500, 500}, {400, 400});
    engine::GameObject& front = f.Area("front", *f.canvas, {600, 500}, {200, 200});
    // Where only the back area lies, it takes the press; where both lie, the later sibling does.
    EXPECT_EQ(f.events().RaycastTop({350, 500}), &back);
    EXPECT_EQ(f.events().RaycastTop({600, 500}), &front);
    EXPECT_EQ(f.events().RaycastTop({1500, 500}), nullptr);

    // A hidden, disabled or non-target element lets the press through.
    front.SetActive(false);
    EXPECT_EQ(f.events().RaycastTop({600, 500}), &back);
    front.SetActive(true);
    front.GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(f.events().RaycastTop({600, 500}), &back);
    front.GetComponent<engine::Image>()->SetEnabled(true);
    front.GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(f.events().RaycastTop({600, 500}), &back);
    front.GetComponent<engine::Image>()->raycastTarget = true;

    // A canvas with a higher sorting order lies over the first whatever their order.
    engine::GameObject& overlayCanvas = engine::ui::CreateCanvas(f.scene(), "Overlay", 5);
    engine::GameObject& cover = f.Area("cover", overlayCanvas, {600, 500}, {50, 50});
    f.canvas->GetComponent<engine::Canvas>()->sortingOrder = 1;
    EXPECT_EQ(f.events().RaycastTop({600, 500}), &cover);
    overlayCanvas.GetComponent<engine::Canvas>()->sortingOrder = 0;
    EXPECT_EQ(f.events().RaycastTop({600, 500}), &front);
}

// The canvases a press looks through follow every change between presses: made, switched off,
// put under another canvas, given a canvas later, removed.
TEST(PointerEvents, CanvasesMadeMovedOrRemovedBetweenPressesCount) {
    UiFixture f;
    engine::GameObject& below = f.Area("below", *f.canvas, {600, 500}, {400, 400});
    engine::GameObject& overlay = engine::ui::CreateCanvas(f.scene(), "Overlay", 5);
    engine::GameObject& cover = f.Area("cover", overlay, {600, 500}, {50, 50});
    engine::GameObject& plain = f.scene().CreateObject("Plain");
    engine::GameObject& late = f.Area("late", plain, {600, 500}, {50, 50});
    const engine::Vector2 point{600, 500};
    const struct {
        const char* change;
        std::function<void()> apply;
        engine::GameObject* expected;
    } steps[] = {
        {"the overlay lies over the first canvas", [] {}, &cover},
        {"the overlay's canvas is switched off", [&] { overlay.GetComponent<engine::Canvas>()->SetEnabled(false); }, &below},
        {"and on again", [&] { overlay.GetComponent<engine::Canvas>()->SetEnabled(true); }, &cover},
        {"the overlay is put under the first canvas, before its area",
         [&] {
             overlay.transform().SetParent(&f.canvas->transform(), false);
             overlay.transform().SetAsFirstSibling();
         },
         &below},
        {"an object without a canvas is given one on top", [&] { plain.AddComponent<engine::Canvas>().sortingOrder = 9; }, &late},
        {"that canvas is removed", [&] {
             engine::Destroy(plain.GetComponent<engine::Canvas>());
             f.h.Frame();
         },
         &below},
        {"the first canvas is destroyed", [&] {
             engine::Destroy(f.canvas);
             f.h.Frame();
         },
         nullptr},
    };
    for (const auto& step : steps) {
        (void)f.events().RaycastTop(point);  // a press before the change
        step.apply();
        EXPECT_EQ(f.events().RaycastTop(point), step.expected) << step.change;
    }
}

TEST(PointerEvents, PressReleaseAndClickGoWhereAPlayerExpects) {
    UiFixture f;
    engine::GameObject& a = f.Area("a", *f.canvas, {300, 300}, {200, 200});
    engine::GameObject& b = f.Area("b", *f.canvas, {800, 300}, {200, 200});
    const engine::Vector2 onA = *f.events().ScreenPointOf(a);
    const engine::Vector2 onB = *f.events().ScreenPointOf(b);

    struct Case {
        const char* name;
        engine::Vector2 press, release;
        Heard expected;
    };
    const Case cases[] = {
        {"tap on a", onA, onA, {"a down", "a up", "a click"}},
        {"press on a, release on b", onA, onB, {"a down", "a up"}},
        {"press on a, release on nothing", onA, {1800, 1000}, {"a down", "a up"}},
        {"press on nothing, release on b", {1800, 1000}, onB, {}},
    };
    for (const Case& c : cases) {
        f.heard.clear();
        f.events().QueuePointerDown(c.press);
        f.events().QueuePointerUp(c.release);
        // Nothing reaches the UI before the frame begins.
        EXPECT_TRUE(f.heard.empty()) << c.name;
        f.h.Frame();
        EXPECT_EQ(f.heard, c.expected) << c.name;
    }

    // A press is held across frames until its release.
    f.heard.clear();
    EXPECT_TRUE(f.events().PressDown(b));
    f.h.Frame();
    EXPECT_EQ(f.events().pressedObject(), &b);
    f.h.Frames(3);
    EXPECT_TRUE(f.events().Release(b));
    f.h.Frame();
    EXPECT_EQ(f.heard, (Heard{"b down", "b up", "b click"}));
    EXPECT_EQ(f.events().pressedObject(), nullptr);
}

TEST(PointerEvents, FingersAreTrackedApart) {
    UiFixture f;
    engine::GameObject& fire = f.Area("fire", *f.canvas, {300, 800}, {200, 200});
    engine::GameObject& weapon = f.Area("weapon", *f.canvas, {1500, 800}, {200, 200});
    f.events().PressDown(fire, 0);
    f.h.Frame();
    f.events().Click(weapon, 1);  // a second finger taps while the first holds
    f.h.Frame();
    f.events().Release(fire, 0);
    f.h.Frame();
    EXPECT_EQ(f.heard, (Heard{"fire down", "weapon down", "weapon up", "weapon click", "fire up", "fire click"}));
}

TEST(PointerEvents, PressesFindTheirHandlerUpThroughTheParents) {
    UiFixture f;
    engine::Button& button = engine::ui::CreateButton(f.scene(), "Button", *f.canvas, {0.5f, 0.5f}, {0, 0},
                                                      {300, 100}, "Button", "Label");
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    // An icon on the button that takes the pointer itself: its press belongs to the button.
    engine::GameObject& icon = engine::ui::CreateElement(f.scene(), "Icon", button.gameObject());
    engine::ui::AddImage(icon, "Icon");

    EXPECT_TRUE(f.events().Click(button.gameObject()));
    f.h.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.events().RaycastTop(*f.events().ScreenPointOf(button.gameObject())), &icon);

    // A button that is not interactable takes the press but does nothing with it.
    button.interactable = false;
    f.events().Click(button.gameObject());
    f.h.Frame();
    EXPECT_EQ(clicks, 1);
    button.interactable = true;

    // Pressing by object refuses an element that a press would not reach, and queues nothing.
    engine::GameObject& cover = f.Area("cover", *f.canvas, {960, 540}, {1000, 1000});
    EXPECT_FALSE(f.events().CanReach(button.gameObject()));
    EXPECT_FALSE(f.events().Click(button.gameObject()));
    EXPECT_FALSE(f.events().HasQueuedInput());
    cover.SetActive(false);
    button.gameObject().SetActive(false);
    EXPECT_FALSE(f.events().Click(button.gameObject()));
    button.gameObject().SetActive(true);
    EXPECT_TRUE(f.events().Click(button.gameObject()));
    f.h.Frame();
    EXPECT_EQ(clicks, 2);
}

TEST(PointerEvents, AHandlerThatHidesOrRemovesTheElementIsSafe) {
    UiFixture f;
    engine::Button& closer = engine::ui::CreateButton(f.scene(), "Closer", *f.canvas, {0.5f, 0.5f}, {0, 0},
                                                      {300, 100}, "Button");
    engine::GameObject* closerObject = &closer.gameObject();
    int clicks = 0;
    // Hides its own button on the press's release: the click then finds no button to reach.
    closer.onClick.AddListener([&clicks, closerObject] {
        ++clicks;
        engine::Destroy(closerObject);
    });
    f.events().Click(*closerObject);
    f.h.Frame();
    EXPECT_EQ(clicks, 1);
    // Pressed, then removed before its release: the release goes nowhere.
    engine::GameObject& held = f.Area("held", *f.canvas, {200, 200}, {100, 100});
    f.events().PressDown(held);
    f.h.Frame();
    const engine::Vector2 where = *f.events().ScreenPointOf(held);
    engine::Destroy(&held);
    f.h.Frame();
    f.events().QueuePointerUp(where);
    f.h.Frame();
    EXPECT_EQ(f.heard, (Heard{"held down"}));
}

TEST(PointerEvents, ButtonListenersFollowTheirComponents) {
    UiFixture f;
    // A component bound to a button in the same tree: a copy of the tree calls the copy.
    struct Counter : engine::Behaviour<Counter> {
        int clicks = 0;
        void Count() { ++clicks; }
    };
    engine::GameObject& rowTemplate = engine::ui::CreateElement(f.scene(), "Row", *f.canvas, {0, 0}, {0, 0}, {300, 100});
    Counter& counter = rowTemplate.AddComponent<Counter>();
    engine::Button& button = engine::ui::CreateButton(f.scene(), "Button", rowTemplate, {0, 0}, {0, 0}, {300, 100}, "Button");
    button.onClick.AddListener(&counter, &Counter::Count);

    engine::GameObject& copy = engine::Instantiate(rowTemplate, &f.canvas->transform());
    copy.GetComponent<engine::RectTransform>()->anchoredPosition = {0, 500};
    engine::GameObject& copiedButton = copy.transform().Find("Button")->gameObject();
    f.events().Click(copiedButton);
    f.h.Frame();
    EXPECT_EQ(copy.GetComponent<Counter>()->clicks, 1);
    EXPECT_EQ(counter.clicks, 0);

    // A listener whose component was removed is skipped.
    engine::Destroy(copy.GetComponent<Counter>());
    f.h.Frame();
    f.events().Click(copiedButton);
    f.h.Frame();
    EXPECT_EQ(counter.clicks, 0);
}
