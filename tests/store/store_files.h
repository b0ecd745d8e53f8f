// Files seen from the store tests: whole-file bytes, searching them, listing a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace store_tests {

// The file's bytes; "" when it does not exist.
std::string FileBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// Names in the folder that start with the prefix.
std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace store_tests
