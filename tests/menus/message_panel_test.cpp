// The message panel's five forms, and the texts of the message codes.
#include "menus/error_panel.h"
#include "menu_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/screen.h"
#include "platform/ui/text.h"
#include "weapons/guns_btn_in_menu.h"

using menu_tests::MenuTest;
using Lines = std::vector<std::string>;

namespace {

class MessagePanel : public MenuTest {
protected:
    void SetUp() override {
        SignedIn();
        OpenMenu();
        h.Frame();
    }
    ErrorPanel& messages() { return *ErrorPanel::Instance; }
    // Follows the order of the children, so entry i is the i-th line shown. The pointers belong to
    // the current message: the next ShowTheseErrors replaces the lines, so call this again after
    // it.
    std::vector<const engine::Text*> LineTexts() {
        std::vector<const engine::Text*> texts;
        for (engine::Transform* line : messages().ErrorParent->transform().children()) {
            texts.push_back(line->gameObject().GetComponentInChildren<engine::Text>());
        }
        return texts;
    }
};

}  // namespace

// One panel serves all the cases in turn, so each must also remove what the case before it left.
// The empty list comes last and has to clear the two lines of the integers.
TEST_F(MessagePanel, EachFormShowsItsLinesAndReplacesTheOldOnes) {
    using E = Error::errors;
    struct Case {
        const char* form;
        // Each form is a different overload of ShowTheseErrors, so the table holds a callable that
        // makes the call with the right argument type.
        std::function<void(ErrorPanel&)> show;
        Lines expected;
    };
    // A code with an empty text still takes a line: Server400 gives the "" between the two others.
    // Integers are looked up as codes, so 0 and 42 show the texts of those codes.
    const Case cases[] = {
        {"one code", [](ErrorPanel& p) { p.ShowTheseErrors(E::TimeOut); }, {"Request too long please try again"}},
        {"list of codes",
         [](ErrorPanel& p) { p.ShowTheseErrors(std::vector<E>{E::FillAllFields, E::Server400, E::passLength}); },
         {"Please fill in all fields Correctly", "", "The password should be between 6 and 12 characters long"}},
        {"array of texts", [](ErrorPanel& p) { p.ShowTheseErrors(std::array<std::string, 2>{"first", "second"}); },
         {"first", "second"}},
        {"list of texts", [](ErrorPanel& p) { p.ShowTheseErrors(std::vector<std::string>{"only one"}); }, {"only one"}},
        {"array of integers", [](ErrorPanel& p) { p.ShowTheseErrors(std::vector<int>{0, 42}); },
         {"Please check your internet connection and try again", "Password is not Match"}},
        {"empty list", [](ErrorPanel& p) { p.ShowTheseErrors(std::vector<E>{}); }, {}},
    };
    for (const Case& c : cases) {
        c.show(messages());
        // The old lines are gone at once, not only at the end of the frame.
        EXPECT_EQ(messages().ShownLines(), c.expected) << c.form;
        EXPECT_TRUE(messages().IsErrorPanelActive()) << c.form;
        // The lines are compared again after a frame, so that a late removal or addition would
        // show up.
        h.Frame();
        EXPECT_EQ(messages().ShownLines(), c.expected) << c.form;
        // Bold is kept for SuccessfullRegister in the list form, and no case here uses that code.
        for (const engine::Text* text : LineTexts()) EXPECT_FALSE(text->bold()) << c.form;
        // Copies of the template are what is shown; nothing else is left over in the scene.
        int lineObjects = 0;
        // Counts over the whole scene and not just the panel's children, so a copy taken off the
        // panel but still alive is found. Each match adds 1.
        for (const auto& object : h.engine().activeScene()->objects()) lineObjects += object->name() == "MessageLine";
        // The template bears the same name as its copies, hence the extra one: three lines make 4
        // objects, the empty list 1.
        EXPECT_EQ(lineObjects, static_cast<int>(c.expected.size()) + 1) << c.form;
    }
}

TEST_F(MessagePanel, TheRegistrationLineIsBoldAndEveryCodeIsLogged) {
    using E = Error::errors;
    messages().ShowTheseErrors(std::vector<E>{E::SuccessfullRegister, E::CheckInbox});
    // Read with no frame in between, so ShowTheseErrors itself must have set the bold.
    const auto texts = LineTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "A verification link has been sent to your email account");
    EXPECT_TRUE(texts[0]->bold());
    EXPECT_FALSE(texts[1]->bold());
    EXPECT_TRUE(h.log().Contains("SuccessfullRegister has been Bolded"));
    EXPECT_TRUE(h.log().Contains(Error::checkInbox));
    // The same code given alone is not the list form: no bold.
    messages().ShowTheseErrors(E::SuccessfullRegister);
    // Fetched anew, because the pointers in texts belong to lines that have been replaced.
    EXPECT_FALSE(LineTexts()[0]->bold());
}

// Closing hides the panel and leaves its lines in place; it is the next message that removes them.
TEST_F(MessagePanel, ClosingKeepsTheLinesUntilTheNextMessage) {
    messages().ShowTheseErrors(Error::errors::gyroscopeNotAvaliable);
    // The line breaks of the text make three lines on the panel.
    ASSERT_EQ(LineTexts().size(), 1u);
    // One code makes one Text however many line breaks it holds; Lines() is what splits it.
    EXPECT_EQ(LineTexts()[0]->Lines().size(), 3u);
    Press(Element(*messages().panel, "Frame/Close"));
    EXPECT_FALSE(messages().IsErrorPanelActive());
    EXPECT_EQ(messages().ShownLines().size(), 1u);
    messages().ShowTheseErrors(Error::errors::AdsNotAvailable);
    // This text has a single line break, hence two lines. Finding it at index 0 shows that the
    // kept message was replaced and not added to.
    EXPECT_EQ(LineTexts()[0]->Lines().size(), 2u);
}

TEST_F(MessagePanel, EveryLineFitsItsFrameAtEveryScreenSizeAndTheFrameGrowsForLongMessages) {
    engine::GameObject& frame = Element(*messages().panel, "Frame");
    // Read before the first message is shown, as the height that each case's frame is compared
    // with.
    const float authored = frame.GetComponent<engine::RectTransform>()->sizeDelta.y;
    const std::string coins = GunsBtnInMenu::kNotEnoughCoins;
    const std::vector<std::string> many(12, coins);
    struct Case { int width, height; const std::vector<std::string>* lines; bool grows; };
    const std::vector<std::string> one{coins};
    for (const Case& c : {Case{1280, 720, &one, false}, Case{800, 600, &one, false}, Case{720, 1280, &one, false},
                          Case{2560, 1080, &one, false}, Case{1280, 720, &many, true}}) {
        engine::Screen::SetResolution(c.width, c.height);
        messages().ShowTheseErrors(*c.lines);
        // The resolution and the message are both set before this frame, so the rectangles read
        // below belong to this case and not to the previous one.
        h.Frame();
        const engine::Rect box = frame.GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect list = messages().ErrorParent->GetComponent<engine::RectTransform>()->screenRect();
        // The comparison is strict: a frame that keeps its authored height counts as not grown,
        // which is expected for the single message at all four sizes.
        EXPECT_EQ(frame.GetComponent<engine::RectTransform>()->sizeDelta.y > authored, c.grows) << c.width;
        // The frame stays on the screen, and its list inside it.
        EXPECT_GE(box.y, -0.5f) << c.width << "x" << c.height;
        // Half a pixel is allowed at each edge, here and for the lines below, so that rounding in
        // the layout does not fail the test.
        EXPECT_LE(box.yMax(), static_cast<float>(c.height) + 0.5f) << c.width << "x" << c.height;
        const auto texts = LineTexts();
        ASSERT_EQ(texts.size(), c.lines->size());
        // A long message wraps into several lines, all within the list's area (the grown frame
        // of twelve of them holds as many as the screen allows; the list scrolls for the rest).
        const size_t checked = c.grows ? 1 : texts.size();
        for (size_t i = 0; i < checked; ++i) {
            const engine::RectTransform& line = *texts[i]->gameObject().GetComponent<engine::RectTransform>();
            const engine::Rect area = line.screenRect();
            EXPECT_GE(area.y, list.y - 0.5f) << c.width << "x" << c.height;
            EXPECT_LE(area.yMax(), list.yMax() + 0.5f) << c.width << "x" << c.height;
            EXPECT_GE(line.rect().height, 2.0f * texts[i]->preferredHeight()) << "wrapped to two lines at least";
        }
    }
    // The resolution is set through a static call and not on this test's own objects, so it is put
    // back for whatever runs next.
    engine::Screen::SetResolution(1280, 720);
}

TEST(MessageCodes, TextsAsThePlayerReadsThem) {
    using E = Error::errors;
    EXPECT_EQ(Error::ErrorDescription(E::ConnectionFailBefor), Error::ErrorDescription(E::ConnectionFailAfter));
    // Server400 and Server300 are known codes whose text is empty, unlike the numbers below, which
    // get the fallback text.
    EXPECT_EQ(Error::ErrorDescription(E::Server400), "");
    EXPECT_EQ(Error::ErrorDescription(E::Server300), "");
    // Numbers without a code, negative ones included, must give the fallback text through both
    // lookups, by code and by plain integer.
    EXPECT_EQ(Error::ErrorDescription(static_cast<E>(44)), "UnRegistered Error!!!");
    EXPECT_EQ(Error::ErrorDescription(static_cast<E>(-1)), "UnRegistered Error!!!");
    EXPECT_EQ(Error::ErrorDescriptIndex(44), "UnRegistered Error!!!");
    EXPECT_EQ(Error::ErrorDescriptIndex(-3), "UnRegistered Error!!!");
    // Spaces before the line breaks are part of the texts.
    EXPECT_EQ(Error::ErrorDescription(E::AdsNotAvailable), "Ads not available at the moment \nplease try again later");
    EXPECT_NE(Error::gyroscopeNotAvaliable.find(":( \n Please install"), std::string::npos);
    EXPECT_NE(Error::gyroscopeNotAvaliable.find("enjoy it! \n Come back soon..."), std::string::npos);
    // Every code's text is the table entry at its value, and held under its own name.
    for (int i = 0; i < Error::kCodeCount; ++i) {
        // Addresses are compared, not texts: two codes may share a wording, as the ConnectionFail
        // pair does, and equal texts would then hide a lookup that lands on the wrong entry.
        EXPECT_EQ(&Error::ErrorDescription(static_cast<E>(i)), &Error::ErrorDescriptions[static_cast<size_t>(i)]);
        EXPECT_NE(std::string(Name(static_cast<E>(i))), "");
    }
    EXPECT_EQ(Error::ErrorDescription(E::SuccessfullRegister), Error::successfullRegister);
    EXPECT_EQ(Error::ErrorDescription(E::mobileIsNotValid), "Mobile is not valid");
}
