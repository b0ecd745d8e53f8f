// Fuzzing the content loaders (levels, weapons, panels, sounds, birds): any bytes in a content
// file give a catalog or a refusal whose message stays short (a bad value is quoted by its
// first characters only), never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "birds/birds_content.h"
#include "level/level_catalog.h"
#include "menus/panel_catalog.h"
#include "menus/sound_catalog.h"
#include "weapons/weapon_catalog.h"

namespace {

// Far above any message of the loaders with an 80-character excerpt and the file's name.
constexpr std::size_t kLongestMessage = 1024;

// The loaders read files, so each input is written to one of this process's own, removed when
// the run ends (a crash leaves it, beside the fuzzer's own copy of the input).
struct InputPath {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("featherfall-fuzz-" + std::to_string(::getpid()) + ".json");
    ~InputPath() {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
};

const std::filesystem::path& InputFile() {
    static const InputPath path;
    return path.file;
}

void CheckMessage(bool loaded, const std::string& error) {
    if (!loaded && (error.empty() || error.size() > kLongestMessage)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    LevelCatalog levels;
    CheckMessage(LoadLevelCatalog(InputFile(), &levels, &error), error);
    error.clear();
    WeaponCatalog weapons;
    CheckMessage(LoadWeaponCatalog(InputFile(), &weapons, &error), error);
    error.clear();
    PanelCatalog panels;
    CheckMessage(LoadPanelCatalog(InputFile(), &panels, &error), error);
    error.clear();
    SoundCatalog sounds;
    CheckMessage(LoadSoundCatalog(InputFile(), &sounds, &error), error);
    error.clear();
    BirdsContent birds;
    CheckMessage(LoadBirdsContent(InputFile(), &birds, &error), error);
    return 0;
}
