// Pictures the front end can draw: a size and rows of 8-bit RGBA pixels, top row first. The
// version grows whenever the pixels change, so the front end uploads only new frames.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // width * height * 4 bytes; empty while there is nothing to show.
    virtual const std::vector<std::uint8_t>& pixels() const = 0;
    virtual std::uint64_t version() const = 0;
};

// A texture whose pixels are set by the game.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height) { Resize(width, height); }

    void Resize(int width, int height);
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // Marks the pixels as changed after writes through mutablePixels().
    void Apply() { ++version_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    const std::vector<std::uint8_t>& pixels() const override { return pixels_; }
    std::uint64_t version() const override { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
