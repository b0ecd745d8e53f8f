// The menu scene with its account panels, on a fresh store, the means to find and fill the
// panels' fields as a player does, and what the message panel shows.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "accounts/account_panels.h"
#include "accounts/check_input.h"
#include "menus/error.h"
#include "menus/error_panel.h"
#include "menus/menu_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace account_tests {

class AccountsTest : public menu_tests::MenuTest {
protected:
    void OpenAccountsMenu() {
        h.engine().RegisterScene("Menu new", [this](engine::Scene& scene) {
            ctx = std::make_unique<SceneContext>(SceneContext{scene, menu_tests::Content()});
            BuildInitializer(*ctx);
            BuildMenuUi(*ctx);
            BuildMenuAccounts(*ctx);
        });
        h.engine().LoadScene("Menu new");
        h.Frame();
    }

    // The menu as the game builds it, with the run-long components and the exchange routine
    // and its endpoint table (without the start-up checks), on the given content.
    void OpenAccountsMenuOn(const GameContent& content) {
        h.engine().RegisterScene("Menu new", [this, &content](engine::Scene& scene) {
            ctx = std::make_unique<SceneContext>(SceneContext{scene, content});
            BuildInitializer(*ctx);
            BuildMenuStartup(*ctx);
            BuildMenuUi(*ctx);
            BuildMainServer(*ctx);
            BuildMenuAccounts(*ctx);
        });
        h.engine().LoadScene("Menu new");
        h.Frame();
    }

    // The watched field of a row ("Username", "Box/NewPassword") of a panel.
    CheckInput& Field(PanelsType panel, const char* row) {
        CheckInput* check = Element(Panel(panel), row).GetComponent<CheckInput>();
        if (!check) throw std::runtime_error(std::string("no field ") + row);
        return *check;
    }
    // The text a player has typed, as the field hands it on.
    static void Enter(CheckInput& field, const std::string& text) { field.input->SetText(text); }
    static bool ShowsState(const CheckInput& field) { return field.validShowState->gameObject().activeSelf(); }
    static std::string StateSprite(const CheckInput& field) { return field.validShowState->sprite.name; }
    static const std::string& Message(const CheckInput& field) { return field.result->text; }

    // The lines the message panel shows, none while it is closed.
    std::vector<std::string> Messages() {
        return ErrorPanel::Instance->IsErrorPanelActive() ? ErrorPanel::Instance->ShownLines() : std::vector<std::string>{};
    }
    // The texts of the message table for the given messages, in order.
    static std::vector<std::string> Texts(std::initializer_list<Error::errors> codes) {
        std::vector<std::string> texts;
        for (Error::errors code : codes) texts.push_back(Error::ErrorDescription(code));
        return texts;
    }
};

}  // namespace account_tests
