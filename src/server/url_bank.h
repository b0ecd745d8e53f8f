// UrlBank: the endpoint table of a scene. The first instance registers itself; a later one
// removes its own object. Every scene that sends requests carries one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "server/url_class.h"

class UrlBank : public engine::Component {
public:
    static UrlBank* Instance;

    std::vector<UrlClass> AllUrls;
    std::string baseUrl;  // without a trailing '/'
    std::string webSite;  // scheme and host of the fixed web pages, without a trailing '/'

    void Awake() override;
    void OnDestroy() override;

    // The full address of an endpoint; "" when the table has no entry for it.
    std::string ReturnThisUrl(Urls url) const;
};
