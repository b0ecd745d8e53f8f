// Reading PNG files through libpng.
#include "png_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace app_tests {

int Pixel::spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }

// Points outside the picture read the nearest edge pixel. The picture must hold at least one
// pixel, or the clamp's upper bound falls below its lower one.
Pixel PngImage::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Rows lie one after another, four bytes a pixel: at width 1280, x 2 and y 1 give 1282 * 4 =
    // 5128.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

bool ReadPng(const std::string& path, PngImage* image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = "cannot read " + path + ": " + png.message;
        return false;
    }
    // Set before the size is taken, because PNG_IMAGE_SIZE depends on it; libpng converts other
    // colour types to it.
    png.format = PNG_FORMAT_RGBA;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgba.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr)) {
        *error = "cannot decode " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace app_tests
