// The account panels as a player meets them: the sign-in choice when nobody is signed in, the
// fields with focus, masking and their verdicts, busy send buttons, the back key, the links,
// the profile's stored values, sign-out, and the password overlay.
#include <gtest/gtest.h>

#include "accounts/account.h"
#include "accounts/update_password.h"
#include "accounts_fixture.h"
#include "menus/main_loading.h"
#include "platform/device/link_opener.h"
#include "platform/ui/button.h"

using account_tests::AccountsTest;

namespace {

// Tests here type through the event queue, so the text reaches whichever field has the focus, as
// it does with a keyboard.
class Panels : public AccountsTest {
protected:
    // The press moves the focus to the field, and the frame hands it the queued characters. They
    // are added to what the field already holds, so a later QueueText without a press continues
    // the same text.
    void Type(CheckInput& field, const std::string& text) {
        Press(field.input->gameObject());
        engine::EventSystem::Current().QueueText(text);
        h.Frame();
    }
    // The button must have a Text among its children, since the result is dereferenced unchecked.
    const engine::Text& Label(engine::GameObject& button) { return *button.GetComponentInChildren<engine::Text>(); }
};

}  // namespace

TEST_F(Panels, NobodySignedInMeetsTheChoiceAndTheBackKeyWalksBack) {
    OpenAccountsMenu();
    ASSERT_TRUE(Shown(PanelsType::Guest));
    Press(Element(Panel(PanelsType::Guest), "Login"));
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    EXPECT_FALSE(Shown(PanelsType::Guest));
    // Registration is reached through the login page here, so the back key has to return to login
    // first and only then to the choice.
    Press(Element(Panel(PanelsType::LoginPanel), "Register"));
    EXPECT_TRUE(Shown(PanelsType::registerPanel));
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::Guest));
    // At the root the back key offers to leave, and a second press takes the offer back.
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::ExitPanel));
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ExitPanel));
    EXPECT_TRUE(Shown(PanelsType::Guest));
    // Once the offer to leave is withdrawn, the buttons of the choice still have to react.
    Press(Element(Panel(PanelsType::Guest), "Register"));
    EXPECT_TRUE(Shown(PanelsType::registerPanel));
}

TEST_F(Panels, TypingJudgesTheFocusedFieldAndPasswordsAreMasked) {
    OpenAccountsMenu();
    navigator().ShowThisPanel(PanelsType::LoginPanel);
    h.Frame();
    CheckInput& name = Field(PanelsType::LoginPanel, "Username");
    CheckInput& password = Field(PanelsType::LoginPanel, "Password");
    EXPECT_FALSE(ShowsState(name));  // nothing typed, nothing judged
    // Two characters are one short of the minimum of three, so the field alerts. The "c" queued
    // below makes "abc" and turns the verdict to correct without a new press, because the focus
    // has stayed.
    Type(name, "ab");
    EXPECT_TRUE(name.input->isFocused());
    EXPECT_TRUE(ShowsState(name));
    EXPECT_EQ(StateSprite(name), "StateAlert");
    EXPECT_EQ(Message(name), "Input Feild has to be at least 3 characters");
    engine::EventSystem::Current().QueueText("c");
    h.Frame();
    EXPECT_EQ(StateSprite(name), "StateCorrect");
    EXPECT_EQ(Message(name), "");
    Type(password, "s3cret pw");
    EXPECT_FALSE(name.input->isFocused());
    EXPECT_TRUE(password.input->isFocused());
    // The mask is only in the drawn text: nine typed characters, the space included, give nine
    // asterisks, while text() keeps what was typed.
    EXPECT_EQ(password.input->textComponent->text, "*********");
    EXPECT_EQ(password.input->text(), "s3cret pw");
    EXPECT_EQ(StateSprite(password), "StateCorrect");
    // Both backspaces are handled in one frame and take nine characters down to seven, one under
    // the password's minimum of eight.
    engine::EventSystem::Current().QueueBackspace();
    engine::EventSystem::Current().QueueBackspace();
    h.Frame();
    EXPECT_EQ(Message(password), "Input Feild has to be at least 8 characters");
    // The focused field's outline takes the focus colour.
    const auto* outline = password.input->gameObject().transform().parent()->gameObject().GetComponent<engine::Image>();
    // The outline is the Image on the parent of the input's object. The name field lost the focus
    // when the password was pressed, so its outline gives the resting colour to compare with.
    const auto* otherOutline = name.input->gameObject().transform().parent()->gameObject().GetComponent<engine::Image>();
    EXPECT_NE(outline->color, otherOutline->color);
}

TEST_F(Panels, SendButtonsShowARunningExchange) {
    OpenAccountsMenu();
    navigator().ShowThisPanel(PanelsType::registerPanel);
    h.Frame();
    engine::GameObject& send = Element(Panel(PanelsType::registerPanel), "Send");
    EXPECT_TRUE(send.GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(Label(send).text, "Register");
    // No request is sent: the waiting state of MainLoading alone disables the button and changes
    // its label. The button is read only after a frame has passed, here and again after Hide.
    MainLoading::Instance->ShowWaiting();
    h.Frame();
    EXPECT_FALSE(send.GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(Label(send).text, "Please wait...");
    MainLoading::Instance->Hide();
    h.Frame();
    EXPECT_TRUE(send.GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(Label(send).text, "Register");
}

TEST_F(Panels, ThePrivacyPageOpensFromTheChoiceAndTheRegistration) {
    OpenAccountsMenu();
    engine::LinkOpener& opener = h.engine().System<engine::LinkOpener>();
    // "true" is a command that ends at once and does nothing, so no browser starts. It has to be
    // set before the first link is pressed.
    opener.SetOpenerProgram("true");
    const std::string site = menu_tests::Content().panels.webSite;
    Press(Element(Panel(PanelsType::Guest), "PrivacyPolicy"));
    navigator().ShowThisPanel(PanelsType::registerPanel);
    h.Frame();
    Press(Element(Panel(PanelsType::registerPanel), "PrivacyPolicy"));
    navigator().ShowThisPanel(PanelsType::LoginPanel);
    h.Frame();
    Press(Element(Panel(PanelsType::LoginPanel), "ForgotPassword"));
    // The whole list is compared, so order and repeats count: the privacy page once from each of
    // the two panels, then the reset page.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{site + "/privacy_policy.html", site + "/privacy_policy.html",
                                                          site + "/password/reset"}));
    h.Frames(5);
}

TEST_F(Panels, TheProfileShowsTheStoredValuesAndSignOutForgetsThem) {
    SignedIn();
    // The four stored values cover an ordinary text, an empty one, the word "null" and an
    // identifier. They are written before the menu opens, so the profile finds them in place.
    LocalDB::Username("robin");
    LocalDB::Email("");
    LocalDB::Mobile("null");
    LocalDB::Uuid("u-1");
    LocalDB::ApiToken("token");
    OpenAccountsMenu();
    CheckInput& email = Field(PanelsType::Account, "Email");
    // Typed beforehand to tell a field that is left alone from one that is overwritten with the
    // empty stored value.
    Enter(email, "typed@before.org");
    Press(Element(Panel(PanelsType::start), "Account"));
    ASSERT_TRUE(Shown(PanelsType::Account));
    EXPECT_EQ(Field(PanelsType::Account, "Username").input->text(), "robin");
    EXPECT_EQ(email.input->text(), "typed@before.org");  // nothing stored: the typed text stays
    EXPECT_EQ(Field(PanelsType::Account, "Mobile").input->text(), "null");

    Press(Element(Panel(PanelsType::Account), "SignOut"));
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    EXPECT_FALSE(Shown(PanelsType::Account));
    EXPECT_EQ(LocalDB::Username(), "");
    EXPECT_EQ(LocalDB::Uuid(), "");
    EXPECT_EQ(LocalDB::ApiToken(), "");
    EXPECT_EQ(LocalDB::Mobile(), "");
    // Sign-out does not leave every value empty: the login flag, the saved flag and the password
    // flag come back as "0", 1 and "False".
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    EXPECT_EQ(LocalDB::GameSaved(), 1);
    EXPECT_EQ(LocalDB::PasswordCheck(), "False");
    // An empty stored user name empties the field the next time the profile opens.
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    // The field still held "robin" from the first visit, so an empty result shows that it was
    // overwritten. The e-mail field above behaves differently and keeps its text when nothing is
    // stored.
    EXPECT_EQ(Field(PanelsType::Account, "Username").input->text(), "");
}

TEST_F(Panels, ThePasswordOverlayAsksForTheCurrentPasswordOnlyWhenThereIsOne) {
    SignedIn();
    // The row is expected for the word "true" in two mixtures of letter case; "False", another
    // word and an empty value all hide it.
    const struct {
        const char* passwordCheck;
        bool rowShown;
    } cases[] = {{"True", true}, {"tRUE", true}, {"False", false}, {"yes", false}, {"", false}};
    OpenAccountsMenu();
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    CheckInput& current = Field(PanelsType::UpdatePassword, "Box/CurrentPassword");
    CheckInput& fresh = Field(PanelsType::UpdatePassword, "Box/NewPassword");
    // Each pass ends with the overlay closed and the profile in front, which the next press of
    // ChangePassword relies on.
    for (const auto& c : cases) {
        LocalDB::PasswordCheck(c.passwordCheck);
        Press(Element(Panel(PanelsType::Account), "ChangePassword"));
        ASSERT_TRUE(Shown(PanelsType::UpdatePassword)) << c.passwordCheck;
        EXPECT_TRUE(Shown(PanelsType::Account)) << "the overlay leaves the page under it";
        EXPECT_EQ(current.gameObject().activeSelf(), c.rowShown) << c.passwordCheck;
        // Opened empty, without verdicts.
        EXPECT_EQ(fresh.input->text(), "") << c.passwordCheck;
        EXPECT_EQ(Message(fresh), "") << c.passwordCheck;
        EXPECT_FALSE(ShowsState(fresh)) << c.passwordCheck;
        // Five characters are enough to bring up a verdict, so the check after closing proves that
        // the state was taken away and not that it was never there.
        Enter(fresh, "short");
        EXPECT_TRUE(ShowsState(fresh));
        // The back key closes the overlay first; the fields return to their resting look.
        PressBack();
        EXPECT_FALSE(Shown(PanelsType::UpdatePassword)) << c.passwordCheck;
        EXPECT_TRUE(Shown(PanelsType::Account));
        EXPECT_FALSE(ShowsState(fresh));
        // The resting message after closing is "0", while a freshly opened overlay has an empty
        // one. Both go with a hidden state, so the two looks must not be mixed up in the checks.
        EXPECT_EQ(Message(fresh), "0");
    }
    // The overlay's own close button does the same.
    Press(Element(Panel(PanelsType::Account), "ChangePassword"));
    Press(Element(Panel(PanelsType::UpdatePassword), "Box/Close"));
    EXPECT_FALSE(Shown(PanelsType::UpdatePassword));
}
