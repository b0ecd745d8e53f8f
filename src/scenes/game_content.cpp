// Loading the whole of the authored content before anything starts.
#include "scenes/game_content.h"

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
        !LoadServicesContent(folder / "services.json", folder / "endpoints.json", &content.services, &error)) {
        load.error = error;
        return load;
    }
    load.content = std::move(content);
    return load;
}
