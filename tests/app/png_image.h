// A PNG file read into RGBA pixels, for checking screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app_tests {

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    int spread() const;  // largest channel minus smallest
};

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Pixel At(int x, int y) const;
};

// False with the reason in *error when the file is missing or no PNG.
bool ReadPng(const std::string& path, PngImage* image, std::string* error);

}  // namespace app_tests
