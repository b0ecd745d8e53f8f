// The folder that holds the game's store: where it is and making sure it can be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The chosen folder when one is given (made absolute), else $XDG_DATA_HOME/featherfall when
// that variable holds an absolute path, else $HOME/.local/share/featherfall. nullopt when no
// folder can be named (no chosen folder, no usable XDG_DATA_HOME and no HOME).
std::optional<std::filesystem::path> ResolveDataFolder(const std::filesystem::path& chosen = {});

// Creates the folder and any missing parents (owner-only, 0700) and checks that files can be
// created in it. On failure returns false with a message for the player in *error.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string* error);

// Renames a file that can no longer be used to "<name>.damaged-<UTC time>" (with a counter
// when that name is taken), so that nothing the player had is ever deleted. Returns the new
// path, or nullopt with the reason in *error.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string* error);

}  // namespace engine
