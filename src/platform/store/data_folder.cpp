// Data folder resolution, creation and the setting aside of damaged files.
#include "platform/store/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Works out where the game's data lives from a chosen path or the environment, makes that folder
// usable, and renames files that can no longer be used. ResolveDataFolder names a path without
// creating it; PrepareDataFolder must then run on that path before files are written there.
// SetFileAside handles one file per call, so a database and its logs need a call each.
constexpr const char* kGameFolder = "featherfall";

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> ResolveDataFolder(const std::filesystem::path& chosen) {
    if (!chosen.empty()) {
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(chosen, ignored);
        // absolute() gives an empty path when it fails, and then the path is kept as it was
        // chosen. Normalising works on the text alone: "saves/../store" ends in "store" without a
        // look at the disk.
        return (absolute.empty() ? chosen : absolute).lexically_normal();
    }
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / kGameFolder;
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
    }
    return std::nullopt;
}

bool PrepareDataFolder(const std::filesystem::path& folder, std::string* error) {
    // Each missing part is made owner-only; parts that exist are left as they are.
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b". EEXIST also comes back for a plain file,
        // which is why the folder check follows the loop.
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        if (error) {
            *error = "Cannot create the game's data folder " + Quoted(folder) + ": " +
                     std::strerror(errno);
        }
        return false;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (error) *error = "The game's data folder " + Quoted(folder) + " is not a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        if (error) {
            *error = "The game's data folder " + Quoted(folder) + " is not writable: " +
                     std::strerror(errno);
        }
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string* error) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path aside = base;
    std::error_code failure;
    // The stamp counts whole seconds, so a second call within one gets "-1", the next "-2".
    // Without this search, rename would replace the earlier file.
    for (int attempt = 1; std::filesystem::exists(aside, failure); ++attempt) {
        aside = base + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(file, aside, failure);
    if (failure) {
        if (error) *error = "cannot move " + Quoted(file) + " aside: " + failure.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace engine
