// Endpoint names.
#include "server/urls.h"

#include <array>

namespace {

// Indexed by the enumeration's values, so the order must match Urls: setScore is 5 and its name
// stands at index 5. A new endpoint needs its name at the same position.
constexpr std::array<const char*, 12> kNames = {
    "none",  "checkVersion",   "register",      "login", "levelScores", "setScore",
    "TopScore", "ForgotPassword", "PrivacyPolicy", "guest", "editAccount", "updatePassword",
};

}  // namespace

const char* Name(Urls url) {
    const int index = static_cast<int>(url);
    return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(index)] : "";
}

std::optional<Urls> UrlsFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, including case.
        if (name == kNames[i]) return static_cast<Urls>(i);
    }
    return std::nullopt;
}
