// The account patterns and the password check.
#include "accounts/regular_exp.h"

#include <vector>

#include "menus/error_panel.h"
#include "platform/core/log.h"
#include "menus/error.h"

// Holds the one shared set of account rules that other panels reach through this pointer. It is
// null until a component awakes and again once that component is destroyed, so callers test it
// first.
RegularExp* RegularExp::Instance = nullptr;

namespace {

void ShowCodes(const std::vector<Error::errors>& codes) {
    if (ErrorPanel::Instance) {
        ErrorPanel::Instance->ShowTheseErrors(codes);
    } else {
        engine::Debug::LogWarning("RegularExp: no message panel to show why a password is refused");
    }
}

}  // namespace

void RegularExp::Awake() {
    // The patterns were already compiled by the member initialisers; this only reports those
    // refused.
    for (const engine::Regex* regex : {&_usernamePattern, &_passwordPattern, &_emailPattern, &_mobilePattern, &_letter}) {
        if (!regex->ok()) engine::Debug::LogError("RegularExp: pattern refused: " + regex->error());
    }
    Instance = this;
}

void RegularExp::OnDestroy() {
    // A newer component may have taken the pointer over, and destroying an older one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

bool RegularExp::HasChar(std::string_view input) const { return _letter.IsMatch(input); }

bool RegularExp::ValidPass(std::string_view password) const {
    if (password.empty()) {
        ShowCodes({Error::errors::FillAllFields});
        return false;
    }
    std::vector<Error::errors> reasons;
    if (password.find(' ') != std::string_view::npos) reasons.push_back(Error::errors::userCantHaveSpace);
    // Six to twelve UTF-16 units pass. "ab c" has a space and four units, so both reasons are
    // shown together.
    const int length = engine::Utf16Length(password);
    if (length < 6 || length > 12) reasons.push_back(Error::errors::passLength);
    if (reasons.empty()) return true;
    ShowCodes(reasons);
    return false;
}
