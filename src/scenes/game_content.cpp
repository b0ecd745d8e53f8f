// Loading the whole of the authored content before anything starts.
#include "scenes/game_content.h"

// The || chain runs the loaders in order and stops at the first that returns false, so error holds
// that loader's message. The catalogs go into a local GameContent, so a failed load leaves
// load.content empty and hands back no half-filled set.
ContentLoad LoadGameContent(const std::filesystem::path& folder) {
    ContentLoad load;
    GameContent content;
    std::string error;
    if (!LoadLevelCatalog(folder / "levels.json", &content.levels, &error) ||
        !LoadWeaponCatalog(folder / "weapons.json", &content.weapons, &error) ||
        !LoadSoundCatalog(folder / "sounds.json", &content.sounds, &error) ||
        !LoadPanelCatalog(folder / "panels.json", &content.panels, &error) ||
        !LoadFirearmCatalog(folder / "firearms.json", &content.firearms, &error) ||
        !LoadBirdsContent(folder / "birds.json", &content.birds, &error) ||
        !LoadEndpointCatalog(folder / "endpoints.json", &content.endpoints, &error) ||
        !LoadServicesContent(folder / "services.json", &content.services, &error)) {
        load.error = error;
        return load;
    }
    if (content.panels.webSite.empty()) {
        content.webSiteFollowsServer = true;
        content.panels.webSite = WebOrigin(content.endpoints.baseUrl);
    }
    load.content = std::move(content);
    return load;
}

// The server address is replaced on each call, but the web site changes only while
// webSiteFollowsServer is set, so a site of its own survives.
void UseServerAddress(GameContent& content, const std::string& baseUrl) {
    content.endpoints.baseUrl = baseUrl;
    if (content.webSiteFollowsServer) content.panels.webSite = WebOrigin(baseUrl);
}
