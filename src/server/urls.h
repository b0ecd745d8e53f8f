// Urls: the endpoints of the game server, as callers name them. `register` is a reserved word
// of the language, so that endpoint's value is spelt `register_`; its text is "register".
#pragma once

#include <optional>
#include <string_view>

enum class Urls : int {
    none = 0,
    checkVersion = 1,
    register_ = 2,
    login = 3,
    levelScores = 4,
    setScore = 5,
    TopScore = 6,
    ForgotPassword = 7,
    PrivacyPolicy = 8,
    guest = 9,
    editAccount = 10,
    updatePassword = 11,
};

// "checkVersion", "register", ...; "" for a value outside the enumeration.
const char* Name(Urls url);
// The endpoint of that name, as the endpoint table writes it.
std::optional<Urls> UrlsFromName(std::string_view name);
