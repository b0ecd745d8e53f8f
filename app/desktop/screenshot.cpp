// Framebuffer read-back and PNG writing through libpng.
#include "desktop/screenshot.h"

#include <epoxy/gl.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace desktop {

// Reads the back buffer into memory and encodes such pixels as a PNG file. ReadFramebuffer turns
// OpenGL's bottom-up rows over and makes them opaque, which gives the top-down RGBA layout that
// WritePng expects. The read needs the GL context current and the picture drawn but not yet
// swapped, while the writing uses no GL at all.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> rgba(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from row 2, row 1 from itself and row 2 from row
        // 0.
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // The window's picture is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    // A 2 by 2 picture needs 16 bytes; a longer buffer passes and its extra bytes are not written.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        *error = "no picture to write";
        return false;
    }
    // Written beside the target and renamed over it, so a failed write leaves no half file.
    const std::string partial = path + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in the png calls below
    // also ends in this branch. The struct, the file and the partial file are cleaned up here for
    // all of them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(partial.c_str());
        *error = "cannot encode the picture as PNG";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * row]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
    if (std::fclose(file) != 0) {
        std::remove(partial.c_str());
        *error = "cannot finish writing " + path;
        return false;
    }
    std::error_code ec;
    // The rename comes after the close, once the data is complete. With the error code passed in,
    // a failure is reported through *error and not thrown.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::remove(partial.c_str());
        *error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace desktop
