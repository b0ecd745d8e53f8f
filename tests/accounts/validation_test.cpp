// Judging account fields: each kind's limits and content rule, the messages and state
// pictures, the remembered new password, the patterns' meaning, and the password check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accounts/regular_exp.h"
#include "accounts_fixture.h"
#include "menus/error_panel.h"
#include "platform/data/regex.h"
#include "menus/error.h"

using account_tests::AccountsTest;
using Kind = Collection::InputTypes;

namespace {

const std::string kLengthOf3 = "Input Feild has to be at least 3 characters";
const std::string kLengthOf8 = "Input Feild has to be at least 8 characters";
const std::string kLengthOf11 = "Input Feild has to be at least 11 characters";
const std::string kRequired = "This Field is required";

// Whether any file of the store's folder holds the bytes of a text.
bool FolderHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) return true;
    }
    return false;
}

class Validation : public AccountsTest {
protected:
    void SetUp() override { OpenAccountsMenu(); }
    // One field of each kind, from the registration and password panels.
    CheckInput& OfKind(Kind kind) {
        switch (kind) {
            case Kind::username: return Field(PanelsType::registerPanel, "Username");
            case Kind::email: return Field(PanelsType::registerPanel, "Email");
            case Kind::mobile: return Field(PanelsType::registerPanel, "Mobile");
            case Kind::currentpassword: return Field(PanelsType::UpdatePassword, "Box/CurrentPassword");
            case Kind::newPassword: return Field(PanelsType::UpdatePassword, "Box/NewPassword");
            case Kind::confirmPassword: return Field(PanelsType::UpdatePassword, "Box/ConfirmPassword");
            case Kind::none: break;
        }
        throw std::runtime_error("no field of that kind");
    }
};

}  // namespace

TEST_F(Validation, EachKindJudgesItsTextAndShowsTheVerdict) {
    struct Case {
        Kind kind;
        std::string text;
        bool validLength;
        bool validInput;
        std::string message;  // "" with the green picture, else the red one
    };
    const std::string ok;
    const Case cases[] = {
        // User names: three letters, digits only, too short, with spaces, too long, empty.
        {Kind::username, "abc", true, true, ok},
        {Kind::username, "123", true, false, "only English Letters (At Least 1 character)"},
        {Kind::username, "ab", false, true, kLengthOf3},
        {Kind::username, "ab cd", true, true, ok},
        {Kind::username, std::string(51, 'a'), false, true, kLengthOf3},
        {Kind::username, std::string(50, 'a'), true, true, ok},
        {Kind::username, "", false, false, kRequired},
        // "^-_" in the class is the range of caret and underscore only: not "]" or "`" beside it.
        {Kind::username, "a^_b", true, true, ok},
        {Kind::username, "a]b", true, false, "only English Letters (At Least 1 character)"},
        {Kind::username, "a`b", true, false, "only English Letters (At Least 1 character)"},
        {Kind::username, "$@!%*?&#.+1a", true, true, ok},
        // A letter of another script is a letter, but the name allows ASCII only.
        {Kind::username, "ab\xC3\xA7", true, false, "only English Letters (At Least 1 character)"},
        // E-mail: the shortest good address; one-letter label; no top-level part; five letters.
        {Kind::email, "a@bc.de", true, true, ok},
        {Kind::email, "a@b.de", true, false, "email is not valid"},
        {Kind::email, "a@bc", true, false, "email is not valid"},
        {Kind::email, "a@bc.defgh", true, false, "email is not valid"},
        {Kind::email, "", false, false, kRequired},
        {Kind::email, "1@bc.de", true, false, "email is not valid"},
        {Kind::email, "first.last-x@mail.example.org", true, true, ok},
        {Kind::email, "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD@bc.de", true, true, ok},  // Cyrillic name: word characters
        {Kind::email, "ab@192.168.0.255", true, true, ok},
        {Kind::email, "ab@256.1.1.1", true, false, "email is not valid"},
        {Kind::email, " a@bc.de", true, false, "email is not valid"},
        {Kind::email, std::string(45, 'a') + "@bc.de", false, true, "Input Feild has to be at least 1 characters"},
        // Mobile: any text of 11 units or more.
        {Kind::mobile, "abcdefghijk", true, true, ok},
        {Kind::mobile, "0123456789", false, true, kLengthOf11},
        // Nine digits and one character beyond the Basic Multilingual Plane: 11 UTF-16 units.
        {Kind::mobile, "012345678\xF0\x9F\x98\x80", true, true, ok},
        // Ten characters of two-byte UTF-8 are ten units, not twenty.
        {Kind::mobile, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false, true, kLengthOf11},
        // Passwords: length alone decides.
        {Kind::newPassword, "        ", true, true, ok},
        {Kind::currentpassword, "1234567", false, true, kLengthOf8},
        {Kind::currentpassword, "\xE2\x82\xAC\xE2\x82\xAC pass word!", true, true, ok},
        {Kind::currentpassword, "", false, true, kRequired},
    };
    for (const Case& c : cases) {
        CheckInput& field = OfKind(c.kind);
        Enter(field, "-");  // a change, so that each text is judged afresh
        Enter(field, c.text);
        const std::string label = std::to_string(static_cast<int>(c.kind)) + " \"" + c.text + "\"";
        EXPECT_TRUE(field._required) << label;
        EXPECT_EQ(field._validLength, c.validLength) << label;
        EXPECT_EQ(field._validInput, c.validInput) << label;
        EXPECT_EQ(Message(field), c.message) << label;
        EXPECT_TRUE(ShowsState(field)) << label;
        EXPECT_EQ(StateSprite(field), c.message.empty() ? "StateCorrect" : "StateAlert") << label;
    }
}

TEST_F(Validation, TheConfirmationComparesWithTheLastJudgedNewPassword) {
    CheckInput& fresh = OfKind(Kind::newPassword);
    CheckInput& confirm = OfKind(Kind::confirmPassword);
    Enter(fresh, "longer secret");
    Enter(confirm, "longer secret");
    EXPECT_TRUE(confirm._validInput);
    EXPECT_EQ(Message(confirm), "");
    Enter(confirm, "longer secreT");
    EXPECT_FALSE(confirm._validInput);
    EXPECT_EQ(Message(confirm), "password is not match");
    // A new new password: the confirmation is judged against it at its next check.
    Enter(fresh, "another one");
    EXPECT_EQ(CheckInput::RememberedNewPassword(), "another one");
    confirm.CheckValidInput();
    EXPECT_EQ(Message(confirm), "password is not match");
    // Nothing of it reaches the store.
    EXPECT_FALSE(FolderHolds(store.folder(), "another one"));
}

TEST_F(Validation, AFieldWithoutAKindKeepsItsFlagsAndMessage) {
    CheckInput& field = OfKind(Kind::username);
    field.inputType = Kind::none;
    field._required = false;
    field._minLength = 0;
    field._maxLength = 0;
    field.result->text = "earlier";
    h.log().Clear();
    Enter(field, "x");
    EXPECT_TRUE(h.log().Contains("Input Type is not set"));
    EXPECT_FALSE(field._required);
    EXPECT_FALSE(field._validInput);
    EXPECT_FALSE(field._validLength);  // one unit lies outside 0..0
    EXPECT_EQ(Message(field), "Input Feild has to be at least 0 characters");
    Enter(field, "");
    EXPECT_TRUE(field._validLength);
    EXPECT_EQ(Message(field), "Input Feild has to be at least 0 characters");  // left as it was
    EXPECT_EQ(StateSprite(field), "StateAlert");
}

TEST_F(Validation, TheRestingLookHidesThePictureAndShowsZero) {
    CheckInput& field = OfKind(Kind::email);
    Enter(field, "x");
    field.ShowDeffaultInput();
    EXPECT_FALSE(ShowsState(field));
    EXPECT_EQ(Message(field), "0");
    // The flags stay until the next check.
    EXPECT_FALSE(field._validInput);
    EXPECT_TRUE(field._validLength);
}

TEST_F(Validation, ThePasswordCheckListsItsReasonsInOrder) {
    using E = Error::errors;
    struct Case {
        std::string password;
        bool accepted;
        std::vector<E> reasons;
    };
    const Case cases[] = {
        {"abcde", false, {E::passLength}},
        {"abcdef ghijkl", false, {E::userCantHaveSpace, E::passLength}},
        {"abcdef", true, {}},
        {"abcdefghijkl", true, {}},
        {"abcdefghijklm", false, {E::passLength}},
        {"        ", false, {E::userCantHaveSpace}},
        {"", false, {E::FillAllFields}},
        {"\tabcdef", true, {}},  // only the space is looked for
        // Twelve UTF-16 units: six characters beyond the Basic Multilingual Plane.
        {std::string("\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6"), true, {}},
        {std::string("\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6" "a"), false,
         {E::passLength}},
    };
    for (const Case& c : cases) {
        ErrorPanel::Instance->CloseErrorPanel();
        ErrorPanel::Instance->ShowTheseErrors(std::vector<std::string>{"before"});
        ErrorPanel::Instance->CloseErrorPanel();
        EXPECT_EQ(RegularExp::Instance->ValidPass(c.password), c.accepted) << c.password;
        if (c.accepted) {
            EXPECT_FALSE(ErrorPanel::Instance->IsErrorPanelActive()) << c.password;
            continue;
        }
        std::vector<std::string> expected;
        for (E code : c.reasons) expected.push_back(Error::ErrorDescription(code));
        EXPECT_TRUE(ErrorPanel::Instance->IsErrorPanelActive()) << c.password;
        EXPECT_EQ(ErrorPanel::Instance->ShownLines(), expected) << c.password;
    }
}

TEST_F(Validation, PatternsReadAsTheAccountRulesMeanThem) {
    const RegularExp& rules = *RegularExp::Instance;
    struct Case {
        const engine::Regex& pattern;
        const char* name;
        std::string text;
        bool matches;
    };
    const Case cases[] = {
        // The hyphen in "[\d-. ]" is a literal hyphen: digits, hyphens, full stops and spaces.
        {rules.Mobile(), "mobile", "+1 (555) 123-4567", true},
        {rules.Mobile(), "mobile", "0912.345.6789", true},
        {rules.Mobile(), "mobile", "09123456789", true},
        {rules.Mobile(), "mobile", "0912,345,6789", false},
        {rules.Mobile(), "mobile", "0912/345/6789", false},
        {rules.Mobile(), "mobile", "0912-345-678-", false},
        {rules.Mobile(), "mobile", "++09123456789", false},
        {rules.Mobile(), "mobile", "phone 0912345", false},
        {rules.Username(), "username", "ab\n", false},
        {rules.Password(), "password", "", true},
        {rules.Password(), "password", "\xE2\x9C\x93 !", true},
        {rules.Email(), "email", "a@bc.de\nx", false},
        {rules.Email(), "email", "ab-c@d-e.fg", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pattern.IsMatch(c.text), c.matches) << c.name << " \"" << c.text << "\"";
    // Letters of any script are letters; digits, marks and symbols are not.
    EXPECT_TRUE(rules.HasChar("12\xD0\x96"));       // Cyrillic Zhe
    EXPECT_TRUE(rules.HasChar("\xE5\xAD\x97"));     // a CJK ideograph
    EXPECT_TRUE(rules.HasChar("9 \xD8\xB3"));       // Arabic Seen
    EXPECT_FALSE(rules.HasChar("123 _-!\xF0\x9F\x98\x80"));
    EXPECT_FALSE(rules.HasChar(""));
    // The shared text constant is the pattern the e-mail rule uses.
    EXPECT_EQ(rules.Email().pattern(), RegularExp::MatchEmailPattern);
}

TEST(Regex, RefusedPatternsAndBrokenTextMatchNothing) {
    // PCRE2 refuses a range that starts at a class shorthand.
    const engine::Regex refused(R"([\d-. ])");
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().empty());
    EXPECT_FALSE(refused.IsMatch("1"));
    const engine::Regex any(".");
    EXPECT_TRUE(any.IsMatch("x"));
    EXPECT_FALSE(any.IsMatch("\xC3"));  // half a character is no UTF-8
    EXPECT_EQ(engine::Utf16Length(""), 0);
    EXPECT_EQ(engine::Utf16Length("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 5);
    EXPECT_EQ(engine::Utf16Length("\xC3"), 1);
    EXPECT_EQ(engine::Utf16Length("\xF0\x9F\x98"), 3);
}

// In a fresh menu, before any new-password field has been judged.
bool ConfirmationMeetsTheEmptyText() {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    h.engine().RegisterScene("Menu new", [](engine::Scene& scene) {
        SceneContext ctx{scene, menu_tests::Content()};
        BuildInitializer(ctx);
        BuildMenuUi(ctx);
        BuildMenuAccounts(ctx);
    });
    h.engine().LoadScene("Menu new");
    h.Frame();
    CheckInput* confirm = nullptr;
    for (const auto& object : h.engine().activeScene()->objects()) {
        if (object->name() == "ConfirmPassword") confirm = object->GetComponent<CheckInput>();
    }
    if (!confirm) return false;
    confirm->input->SetText("12345678");
    return CheckInput::RememberedNewPassword().empty() && !confirm->_validInput &&
           confirm->result->text == "password is not match";
}

// Runs in a fresh process, so that no other test has judged a new password before it.
TEST(RememberedPasswordDeathTest, BeforeAnyNewPasswordTheConfirmationMeetsTheEmptyText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ConfirmationMeetsTheEmptyText() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
