// The game server a load run starts: its settings and the endpoint table the game ships.
#pragma once

#include <filesystem>
#include <optional>

#include "settings.h"

namespace server_bench {

// A fresh scratch folder under the system's temporary folder, named for the run and this process.
std::filesystem::path MakeRunFolder(const char* run);
// A server keeping its data in `folder`, reading the shipped content, on loopback only, without
// an access log, and with workers enough to keep every connection of the run busy.
backend::Settings LoadRunSettings(const std::filesystem::path& folder);
// The shipped endpoint table; without it the reason is printed.
std::optional<backend::EndpointTable> ShippedEndpoints();

}  // namespace server_bench
