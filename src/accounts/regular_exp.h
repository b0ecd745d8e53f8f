// RegularExp: the account rules that need regular expressions (user name, e-mail, mobile
// number, password), the letter test and the password check run when a password form is sent.
// The patterns are compiled once, when the component is made.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/data/regex.h"

class RegularExp : public engine::Component {
public:
    static RegularExp* Instance;

    // Any e-mail address of a name, "@", and a domain of letter-led labels ending in a two- to
    // four-letter top-level part, or four dot-separated numbers 0-255.
    static constexpr const char* MatchEmailPattern =
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";
    // ASCII letters and digits, "$@!%*?&#", "^" to "_" (caret and underscore), ". +" and space.
    static constexpr const char* UsernamePattern = R"(^[a-zA-Z0-9$@$!%*?&#^-_. +]+$)";
    // Unanchored and satisfied by zero characters: every text passes; length decides.
    static constexpr const char* PasswordPattern = R"([A-Za-z0-9-]*)";
    // An optional "+", then groups of digits, hyphens, full stops and spaces, one of them in
    // brackets, ending in a digit. The hyphen in each class is a literal hyphen.
    static constexpr const char* MobilePattern = R"(^\+?(\d[\d\-. ]+)?(\([\d\-. ]+\))?[\d\-. ]+\d$)";

    void Awake() override;
    void OnDestroy() override;

    const engine::Regex& Username() const { return _usernamePattern; }
    const engine::Regex& Email() const { return _emailPattern; }
    const engine::Regex& Mobile() const { return _mobilePattern; }
    const engine::Regex& Password() const { return _passwordPattern; }

    // Whether some character of the text is a letter, of any script.
    bool HasChar(std::string_view input) const;
    // Whether a password may be sent; when not, the reasons go to the message panel.
    bool ValidPass(std::string_view password) const;

private:
    engine::Regex _usernamePattern{UsernamePattern};
    engine::Regex _passwordPattern{PasswordPattern};
    engine::Regex _emailPattern{MatchEmailPattern};
    engine::Regex _mobilePattern{MobilePattern};
    engine::Regex _letter{R"(\p{L})"};
};
