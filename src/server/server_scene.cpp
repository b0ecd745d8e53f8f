// The server communication parts of both scenes: the shared exchange routine with the endpoint
// table beside it (both live for the whole run; the level scene's copies remove themselves when
// the run came from the menu), and in the menu the start-up checks, created after the message
// panel and the update prompt they show.
#include "platform/core/game_object.h"
#include "menus/panel_catalog.h"
#include "server/endpoint_catalog.h"
#include "scenes/scene_parts.h"
#include "server/config.h"
#include "server/server_communications.h"
#include "server/url_bank.h"

namespace {

void BuildServerCommunications(SceneContext& ctx) {
    engine::GameObject& object = ctx.scene.CreateObject("ServerCommunications");
    object.AddComponent<ServerCommunications>();
    UrlBank& bank = object.AddComponent<UrlBank>();
    bank.baseUrl = ctx.content.endpoints.baseUrl;
    bank.AllUrls = ctx.content.endpoints.AllUrls;
    bank.webSite = ctx.content.panels.webSite;
}

}  // namespace

void BuildMenuServer(SceneContext& ctx) {
    BuildServerCommunications(ctx);
    ctx.scene.CreateObject("Config").AddComponent<Config>();
}

void BuildMainServer(SceneContext& ctx) { BuildServerCommunications(ctx); }
