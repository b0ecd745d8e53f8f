// Building the account panels into the menu's panels.
#include "accounts/account_panels.h"

#include <string>
#include <vector>

#include "accounts/account.h"
#include "accounts/account_field.h"
#include "accounts/busy_button.h"
#include "accounts/check_input.h"
#include "accounts/guest.h"
#include "accounts/login.h"
#include "accounts/register.h"
#include "accounts/regular_exp.h"
#include "accounts/update_password.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_factory.h"
#include "menus/ui_common.h"

namespace ui = engine::ui;
using Kind = Collection::InputTypes;

namespace {

using PanelObjectCall = void (panelNavigator::*)(engine::GameObject*);
// The pointer type picks the overload that takes a panel object; ShowThisPanel also accepts a
// PanelsType, as Account::SignOut calls it, so the bare name would not tell a listener which one
// is meant.
constexpr PanelObjectCall kShowPage = &panelNavigator::ShowThisPanel;
// One call serves both ways: the profile's button opens the password panel with it and that
// panel's own Close button passes the same panel again.
constexpr PanelObjectCall kToggle = &panelNavigator::ShowPanelOverlay;

const engine::Vector2 kWideButton{460.0f, 110.0f};
const engine::Color kInk = engine::Color::FromRgb(0x2B2116);

// An empty subtitle creates no second object, so the panel simply has no line there.
void AddHeading(SceneContext& ctx, engine::GameObject& parent, std::string title, std::string subtitle, float top) {
    engine::GameObject& heading = ui::CreateElement(ctx.scene, "Title", parent, {0.5f, 0.0f}, {0.0f, top}, {1200.0f, 90.0f});
    ui::AddText(heading, std::move(title), 60, kInk).fontStyle = engine::FontStyle::Bold;
    if (subtitle.empty()) return;
    // Placed right under the heading's height of 90: with a top of 40 it covers 130 to 190 and
    // clears registration fields that start at 210.
    engine::GameObject& line = ui::CreateElement(ctx.scene, "Subtitle", parent, {0.5f, 0.0f}, {0.0f, top + 90.0f}, {1400.0f, 60.0f});
    ui::AddText(line, std::move(subtitle), 36, kInk);
}

// Returns the button so that the caller can attach its click listener in the same statement.
engine::Button& AddButton(SceneContext& ctx, engine::GameObject& parent, std::string name, std::string label,
                          const engine::Vector2& anchor, const engine::Vector2& offset) {
    return ui::CreateButton(ctx.scene, std::move(name), parent, anchor, offset, kWideButton, kSpriteButton, std::move(label));
}

// A button that sends a form: drawn disabled with a waiting label while an exchange runs.
engine::Button& AddSendButton(SceneContext& ctx, engine::GameObject& parent, std::string name, std::string label,
                              const engine::Vector2& anchor, const engine::Vector2& offset) {
    // The label is copied here and moved only below, because BusyButton needs the same text again.
    engine::Button& button = AddButton(ctx, parent, std::move(name), label, anchor, offset);
    BusyButton& busy = button.gameObject().AddComponent<BusyButton>();
    busy.button = &button;
    busy.label = button.gameObject().GetComponentInChildren<engine::Text>(true);
    // BusyButton rewrites the label on its updates, so without this text the button would lose its
    // caption as soon as no exchange runs.
    busy.idleText = std::move(label);
    return button;
}

// Fields stacked from `top` down, in the order given.
std::vector<CheckInput*> AddFields(SceneContext& ctx, engine::GameObject& parent, const std::vector<AccountFieldLayout>& layouts,
                                   float top) {
    // The result keeps the order of the layouts. The forms read their fields by position, so
    // reordering a list changes which text is sent under which name.
    std::vector<CheckInput*> fields;
    for (size_t i = 0; i < layouts.size(); ++i) {
        // Each row begins one row height below the last: from a top of 260, two fields start at
        // 260 and 410 and end at 560.
        fields.push_back(&BuildAccountField(ctx.scene, parent, layouts[i], {0.0f, top + kAccountFieldHeight * static_cast<float>(i)}));
    }
    return fields;
}

// Shared by login, registration and profile, so a field has the same name, hint and rule wherever
// it appears.
const AccountFieldLayout kUsername{"Username", "User name", "3 to 50 characters", Kind::username, false};
const AccountFieldLayout kEmail{"Email", "E-mail", "name@example.com", Kind::email, false};
const AccountFieldLayout kMobile{"Mobile", "Mobile", "at least 11 characters", Kind::mobile, false};
// Registration uses this too. Its kind is judged by the password pattern alone and leaves the
// remembered new password untouched, as that form has no repeat field.
const AccountFieldLayout kPassword{"Password", "Password", "8 characters or more", Kind::currentpassword, true};

// The sign-in ways, side by side under the page's welcome; the page's other ways in (playing
// without an account) come from the menu's own builder.
void BuildSignInChoice(SceneContext& ctx, panelNavigator& navigator) {
    // Dereferenced without a test, here and in the builders below: BuildMenuAccounts has already
    // made sure that each of these panels exists.
    engine::GameObject& panel = *FindPanelObject(ctx, PanelsType::Guest);
    Guest& guest = panel.AddComponent<Guest>();
    const engine::Vector2 centre{0.5f, 0.5f};
    // Steps of 500 between buttons 460 wide leave gaps of 40. Only this one sends a form, so it
    // alone gets the busy look; the others just navigate.
    AddSendButton(ctx, panel, "Guest", "Play as guest", centre, {-500.0f, -110.0f})
        .onClick.AddListener(&guest, &Guest::GuestInvoker);
    AddButton(ctx, panel, "Login", "Log in", centre, {0.0f, -110.0f})
        .onClick.AddListener(&navigator, kShowPage, FindPanelObject(ctx, PanelsType::LoginPanel));
    AddButton(ctx, panel, "Register", "Register", centre, {500.0f, -110.0f})
        .onClick.AddListener(&navigator, kShowPage, FindPanelObject(ctx, PanelsType::registerPanel));
    // Anchored to the bottom right corner, so the negative offsets move it 60 inwards on both
    // axes.
    AddButton(ctx, panel, "PrivacyPolicy", "Privacy policy", {1.0f, 1.0f}, {-60.0f, -60.0f})
        .onClick.AddListener(&navigator, &panelNavigator::OpenThisLink, std::string("PrivacyPolicy"));
}

void BuildLogin(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& panel = *FindPanelObject(ctx, PanelsType::LoginPanel);
    AddHeading(ctx, panel, "Log in", "", 90.0f);
    Login& login = panel.AddComponent<Login>();
    login.LoginInputs = AddFields(ctx, panel, {kUsername, kPassword}, 260.0f);
    // The two fields end at 560, which leaves 40 above this button; it ends at 710, 30 above the
    // next one.
    AddSendButton(ctx, panel, "Send", "Log in", {0.5f, 0.0f}, {0.0f, 600.0f})
        .onClick.AddListener(&login, &Login::LoginRequest);
    AddButton(ctx, panel, "Register", "Create an account", {0.5f, 0.0f}, {0.0f, 740.0f})
        .onClick.AddListener(&navigator, kShowPage, FindPanelObject(ctx, PanelsType::registerPanel));
}

void BuildRegistration(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& panel = *FindPanelObject(ctx, PanelsType::registerPanel);
    AddHeading(ctx, panel, "Create an account", "We send you an e-mail to confirm the address", 40.0f);
    Register& registration = panel.AddComponent<Register>();
    // Four rows of 150 from 210 end at 810, 40 above the send button. A fifth field would run into
    // it.
    registration.RegisterInputs = AddFields(ctx, panel, {kUsername, kEmail, kMobile, kPassword}, 210.0f);
    AddSendButton(ctx, panel, "Send", "Register", {0.5f, 0.0f}, {0.0f, 850.0f})
        .onClick.AddListener(&registration, &Register::RegisterRequest);
    AddButton(ctx, panel, "PrivacyPolicy", "Privacy policy", {1.0f, 1.0f}, {-60.0f, -60.0f})
        .onClick.AddListener(&navigator, &panelNavigator::OpenThisLink, std::string("PrivacyPolicy"));
}

void BuildProfile(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& panel = *FindPanelObject(ctx, PanelsType::Account);
    AddHeading(ctx, panel, "Your account", "", 90.0f);
    Account& account = panel.AddComponent<Account>();
    // E-mail comes first here, unlike in registration, because Account reads position 0 as the
    // e-mail, 1 as the user name and 2 as the mobile number.
    account.EditInputs = AddFields(ctx, panel, {kEmail, kUsername, kMobile}, 240.0f);
    AddSendButton(ctx, panel, "Send", "Save", {0.5f, 0.0f}, {-520.0f, 760.0f})
        .onClick.AddListener(&account, &Account::UpdateProfileInvoker);
    AddButton(ctx, panel, "ChangePassword", "Change password", {0.5f, 0.0f}, {0.0f, 760.0f})
        .onClick.AddListener(&navigator, kToggle, FindPanelObject(ctx, PanelsType::UpdatePassword));
    // A plain button: signing out writes local defaults and sends nothing, so there is no exchange
    // of its own to wait for.
    AddButton(ctx, panel, "SignOut", "Sign out", {0.5f, 0.0f}, {520.0f, 760.0f})
        .onClick.AddListener(&account, &Account::SignOut);
}

void BuildPasswordChange(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& panel = *FindPanelObject(ctx, PanelsType::UpdatePassword);
    engine::Transform* boxTransform = panel.transform().Find("Box");
    // Without a "Box" child the fields go straight into the panel, which then keeps its own size
    // and place; only a real box is resized below.
    engine::GameObject& box = boxTransform ? boxTransform->gameObject() : panel;
    if (boxTransform) box.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1400.0f, 900.0f});
    AddHeading(ctx, box, "Change password", "", 40.0f);
    // Added to the panel even when the fields are inside the box, so the component does not depend
    // on which parent was chosen.
    UpdatePassword& password = panel.AddComponent<UpdatePassword>();
    // The current password must stay first, since the line after this list takes entry 0 as its
    // row.
    password.PasswordInputs = AddFields(ctx, box,
                                        {{"CurrentPassword", "Current", "your password now", Kind::currentpassword, true},
                                         {"NewPassword", "New", "8 to 12, no spaces", Kind::newPassword, true},
                                         {"ConfirmPassword", "Repeat new", "the new one again", Kind::confirmPassword, true}},
                                        180.0f);
    // The CheckInput sits on the row, so this refers to label, field, picture and message
    // together.
    password.CurrentPasswordObject = &password.PasswordInputs[0]->gameObject();
    AddSendButton(ctx, box, "Send", "Change", {0.5f, 1.0f}, {-270.0f, -60.0f})
        .onClick.AddListener(&password, &UpdatePassword::UpdatePassInvoker);
    // Passes the whole panel and not the box, because the panel is what the profile's button
    // opened.
    AddButton(ctx, box, "Close", "Close", {0.5f, 1.0f}, {270.0f, -60.0f})
        .onClick.AddListener(&navigator, kToggle, &panel);
}

}  // namespace

// Checks the navigator and all five panels before creating anything, so a menu that lacks one gets
// no account controls at all instead of a partly built set.
void BuildMenuAccounts(SceneContext& ctx) {
    panelNavigator* navigator = ctx.navigator;
    for (PanelsType kind : {PanelsType::Guest, PanelsType::LoginPanel, PanelsType::registerPanel, PanelsType::Account,
                            PanelsType::UpdatePassword}) {
        if (!navigator || !FindPanelObject(ctx, kind)) {
            // The navigator is tested together with each panel, so a missing navigator is reported
            // with the first name in the list, Guest.
            engine::Debug::LogError("Account panels: the menu lacks its navigator or the panel " + std::string(Name(kind)));
            return;
        }
    }
    // The fields reach these patterns through RegularExp::Instance; without them user name, e-mail
    // and password checks come out invalid.
    ctx.scene.CreateObject("RegularExp").AddComponent<RegularExp>();
    BuildSignInChoice(ctx, *navigator);
    BuildLogin(ctx, *navigator);
    BuildRegistration(ctx, *navigator);
    BuildProfile(ctx, *navigator);
    BuildPasswordChange(ctx, *navigator);
}
