// Screenshots: the window's picture read back from the GPU and written as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Reads the current framebuffer (RGBA, top row first).
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
// Writes RGBA pixels (top row first) as an 8-bit RGBA PNG; false with the reason in *error.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace desktop
