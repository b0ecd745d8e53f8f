// The device camera as a live texture: the default camera at its default picture size, started,
// stopped, and read frame by frame at the start of every engine frame without ever waiting for
// the camera. On Linux the picture comes through V4L2. Lacking a camera, or failing to open it,
// leaves the stream reporting why, with no picture; the game goes on and the front end draws a
// backdrop instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/texture.h"

namespace engine {

enum class CameraStatus {
    Stopped,   // not started, or stopped
    Playing,   // frames arrive
    NoDevice,  // there is no camera
    Failed,    // a camera exists but could not be opened or streamed (see error())
};

class CameraDevice;

class CameraStream : public Texture {
public:
    // The default camera: the first device that captures video.
    CameraStream();
    // A particular device, by its path.
    explicit CameraStream(std::string devicePath);
    ~CameraStream() override;
    CameraStream(const CameraStream&) = delete;
    CameraStream& operator=(const CameraStream&) = delete;

    // Path of the first camera that can capture video; empty when there is none.
    static std::string DefaultDevicePath();

    void Play();
    void Stop();
    bool isPlaying() const { return status_ == CameraStatus::Playing; }
    CameraStatus status() const { return status_; }
    const std::string& error() const { return error_; }
    const std::string& devicePath() const { return devicePath_; }
    // True once a first picture has arrived.
    bool hasFrame() const { return version_ > 0; }

    // Takes the newest picture if one is ready; never waits. The engine calls it every frame
    // for every playing stream.
    bool Poll();

    int width() const override { return width_; }
    int height() const override { return height_; }
    const std::vector<std::uint8_t>& pixels() const override { return pixels_; }
    std::uint64_t version() const override { return version_; }

private:
    void Fail(CameraStatus status, std::string reason);

    std::string devicePath_;
    bool chooseDefault_ = false;
    std::unique_ptr<CameraDevice> device_;
    CameraStatus status_ = CameraStatus::Stopped;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
