// Builds the services' components of "Menu new" from content/services.json and the endpoint
// table's "services" entries.
#include "services/services_builder.h"

#include <string>

#include "platform/core/game_object.h"
#include "server/endpoint_catalog.h"
#include "services/admob.h"
#include "services/admob_banner.h"
#include "services/firebase_notification_controller.h"
#include "services/metrix_tracher.h"
#include "services/services_content.h"

namespace {

// The address of one of our services; "" when the table has no such entry.
std::string ServiceUrl(const EndpointCatalog& endpoints, const std::string& name) {
    // The first entry with the name wins. The slash is added here, so a base address "B" and path
    // "ads" give "B/ads"; neither part should bring its own slash at the join.
    for (const auto& [service, path] : endpoints.services) {
        if (service == name) return endpoints.baseUrl + "/" + path;
    }
    // A missing entry raises no error here; the component simply receives an empty address.
    return "";
}

}  // namespace

void BuildMenuServices(SceneContext& ctx) {
    const ServicesContent& services = ctx.content.services;
    // Settings are assigned after AddComponent, for this and the components below. Their Awake
    // methods read none of them; the Start methods do, so the fields must be filled before the
    // first frame.
    MetrixTracher& metrix = ctx.scene.CreateObject("MetrixTracher").AddComponent<MetrixTracher>();
    metrix.playButtonclickSlug = services.playButtonclickSlug;
    metrix.leaderboardSlug = services.leaderboardSlug;
    metrix.videoClickSlug = services.videoClickSlug;
    metrix.crowLevelClickSlug = services.crowLevelClickSlug;
    metrix.applicationId = services.analyticsApplicationId;
    metrix.pushApplicationId = services.pushApplicationId;
    metrix.pushProjectId = services.pushProjectId;
    metrix.pushApiKey = services.pushApiKey;
    metrix.analyticsUrl = ServiceUrl(ctx.content.endpoints, "analytics");

    FirebaseNotificationController& firebase =
        ctx.scene.CreateObject("FirebaseNotificationController").AddComponent<FirebaseNotificationController>();
    firebase.pushUrl = ServiceUrl(ctx.content.endpoints, "push");
    // The same push identifier goes to Metrix above, which passes it on as its Firebase
    // application, so the two services stay matched.
    firebase.pushApplicationId = services.pushApplicationId;

    // Looked up once for both ad components, because both write it to the one shared ads service;
    // different values would make the result depend on which starts first.
    const std::string adUnitUrl = ServiceUrl(ctx.content.endpoints, "adUnit");
    Admob& admob = ctx.scene.CreateObject("Admob").AddComponent<Admob>();
    admob.applicationId = services.adsApplicationId;
    admob.rewardedUnitId = services.rewardedUnitId;
    admob.adUnitUrl = adUnitUrl;

    // The banner belongs to its scene, so each build makes a new one. The three components above
    // outlive the scene, and when one already exists the new copy removes itself in Awake.
    AdmobBanner& banner = ctx.scene.CreateObject("AdmobBanner").AddComponent<AdmobBanner>();
    banner.applicationId = services.adsApplicationId;
    banner.bannerUnitId = services.bannerUnitId;
    banner.testDeviceId = services.testDeviceId;
    banner.adUnitUrl = adUnitUrl;
}
