// One opened camera device: its picture size, and the newest picture as RGBA when one is ready.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class CameraDevice {
public:
    CameraDevice() = default;
    ~CameraDevice();
    CameraDevice(const CameraDevice&) = delete;
    CameraDevice& operator=(const CameraDevice&) = delete;

    // Whether the path names a device that captures video.
    static bool CanCapture(const std::string& path);

    // Opens the device at its current (default) picture size and starts streaming. On failure
    // returns false with the reason in *error and holds nothing open.
    bool Open(const std::string& path, std::string* error);
    void Close();
    bool isOpen() const { return fd_ >= 0; }

    int width() const { return width_; }
    int height() const { return height_; }

    // The newest ready picture into rgba (width * height * 4, top row first); false when no
    // picture is ready yet or the device has gone (then *lost is set).
    bool Read(std::vector<std::uint8_t>& rgba, bool* lost);

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };

    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t bytesPerLine_ = 0;
    std::vector<Buffer> buffers_;
    bool streaming_ = false;
};

}  // namespace engine
