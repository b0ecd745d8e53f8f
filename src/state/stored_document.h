// Reading the game's two local documents afresh from their stored text.
#pragma once

#include <optional>
#include <string_view>

#include "platform/data/json.h"

// The stored text parsed as an object whose member `root` is an array. Otherwise (absent, not
// JSON, no such array) logs "<operation>: <why>" as an error and gives nullopt, so the
// operation can end before it writes anything.
std::optional<engine::Json> LoadDocument(std::string_view text, std::string_view documentKey,
                                         std::string_view root, std::string_view operation);
