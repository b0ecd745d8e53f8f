// Builds the services' components of "Menu new" from content/services.json and the endpoint
// table's "services" entries.
#include "services/services_builder.h"

#include <string>

#include "platform/core/game_object.h"
#include "server/endpoint_catalog.h"
#include "services/admob.h"
#include "services/admob_banner.h"
#include "services/services_content.h"

namespace {

// The address of one of our services; "" when the table has no such entry.
std::string ServiceUrl(const EndpointCatalog& endpoints, const std::string& name) {
    for (const auto& [service, path] : endpoints.services) {
        if (service == name) return endpoints.baseUrl + "/" + path;
    }
    return "";
}

}  // namespace

void BuildMenuServices(SceneContext& ctx) {
    const ServicesContent& services = ctx.content.services;
    const std::string adUnitUrl = ServiceUrl(ctx.content.endpoints, "adUnit");
    Admob& admob = ctx.scene.CreateObject("Admob").AddComponent<Admob>();
    admob.applicationId = services.adsApplicationId;
    admob.rewardedUnitId = services.rewardedUnitId;
    admob.adUnitUrl = adUnitUrl;

    AdmobBanner& banner = ctx.scene.CreateObject("AdmobBanner").AddComponent<AdmobBanner>();
    banner.applicationId = services.adsApplicationId;
    banner.bannerUnitId = services.bannerUnitId;
    banner.testDeviceId = services.testDeviceId;
    banner.adUnitUrl = adUnitUrl;
}
