// Builds the services' components of "Menu new" from content/services.json.
#include "services/services_builder.h"

#include "platform/core/game_object.h"
#include "services/services_content.h"
#include "services/admob.h"
#include "services/admob_banner.h"

void BuildMenuServices(SceneContext& ctx) {
    const ServicesContent& services = ctx.content.services;
    Admob& admob = ctx.scene.CreateObject("Admob").AddComponent<Admob>();
    admob.applicationId = services.adsApplicationId;
    admob.rewardedUnitId = services.rewardedUnitId;
    admob.adUnitUrl = services.Url(services.adUnitPath);

    AdmobBanner& banner = ctx.scene.CreateObject("AdmobBanner").AddComponent<AdmobBanner>();
    banner.applicationId = services.adsApplicationId;
    banner.bannerUnitId = services.bannerUnitId;
    banner.testDeviceId = services.testDeviceId;
    banner.adUnitUrl = services.Url(services.adUnitPath);
}
