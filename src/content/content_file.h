// Reading one authored content file as JSON, with faults that name the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/data/json.h"

// The file's document; nullopt with "<file>: <why>" in *error when it cannot be read or parsed.
std::optional<engine::Json> ReadContentJson(const std::filesystem::path& file, std::string* error);
