// Endpoint addresses.
#include "server/url_bank.h"

#include "platform/core/game_object.h"

UrlBank* UrlBank::Instance = nullptr;

void UrlBank::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void UrlBank::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string UrlBank::ReturnThisUrl(Urls url) const {
    if (url == Urls::ForgotPassword) return webSite + "/password/reset";
    if (url == Urls::PrivacyPolicy) return webSite + "/privacy_policy.html";
    // Every entry is looked at: of several for one endpoint, the last one wins.
    std::string answer;
    for (const UrlClass& entry : AllUrls) {
        if (entry.url == url) answer = baseUrl + "/" + entry.value;
    }
    return answer;
}
