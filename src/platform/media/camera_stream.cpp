// The camera stream: choosing the device, starting and stopping it, and taking its pictures at
// the start of each engine frame.
#include "platform/media/camera_stream.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/camera_device.h"
#include "platform/media/camera_streams.h"

namespace engine {

// Play opens a CameraDevice and, if an engine is running, registers the stream with its
// CameraStreams system. At each frame's start that system calls Poll on the registered streams,
// which copies a waiting picture and raises the version. Stop leaves the list and releases the
// device. The list holds plain pointers, which is why the destructor calls Stop.
CameraStream::CameraStream() : chooseDefault_(true) {}

CameraStream::CameraStream(std::string devicePath) : devicePath_(std::move(devicePath)) {}

CameraStream::~CameraStream() { Stop(); }

std::string CameraStream::DefaultDevicePath() {
    // Only /dev/video0 to /dev/video15 are tried, and the lowest number that can capture wins.
    for (int i = 0; i < 16; ++i) {
        const std::string path = "/dev/video" + std::to_string(i);
        if (CameraDevice::CanCapture(path)) return path;
    }
    return {};
}

void CameraStream::Fail(CameraStatus status, std::string reason) {
    status_ = status;
    error_ = std::move(reason);
    device_.reset();
    Debug::LogWarning("Camera: " + error_);
}

void CameraStream::Play() {
    if (status_ == CameraStatus::Playing) return;
    // Chosen anew at each start, so a camera plugged in since the last attempt can be found.
    if (chooseDefault_) devicePath_ = DefaultDevicePath();
    if (devicePath_.empty()) {
        Fail(CameraStatus::NoDevice, "there is no camera; the backdrop is drawn instead");
        return;
    }
    auto device = std::make_unique<CameraDevice>();
    std::string reason;
    if (!device->Open(devicePath_, &reason)) {
        // A path that names no device at all is a missing camera, not a broken one.
        Fail(CameraDevice::CanCapture(devicePath_) ? CameraStatus::Failed : CameraStatus::NoDevice, reason);
        return;
    }
    device_ = std::move(device);
    width_ = device_->width();
    height_ = device_->height();
    pixels_.clear();
    error_.clear();
    status_ = CameraStatus::Playing;
    if (Engine* e = Engine::TryCurrent()) e->System<CameraStreams>().Add(*this);
}

void CameraStream::Stop() {
    if (Engine* e = Engine::TryCurrent()) {
        if (auto* streams = e->FindSystem<CameraStreams>()) streams->Remove(*this);
    }
    device_.reset();
    // NoDevice and Failed are kept, so the reason in error_ still matches the status after a Stop.
    if (status_ == CameraStatus::Playing) status_ = CameraStatus::Stopped;
}

bool CameraStream::Poll() {
    if (status_ != CameraStatus::Playing || !device_) return false;
    bool lost = false;
    if (device_->Read(pixels_, &lost)) {
        ++version_;
        return true;
    }
    if (lost) {
        // Stop takes the stream off the polling list, which Fail does not do. Fail then replaces
        // the Stopped status with Failed and the reason.
        Stop();
        Fail(CameraStatus::Failed, "the camera stopped delivering pictures");
    }
    return false;
}

void CameraStreams::Add(CameraStream& stream) {
    // A stream listed twice would be polled twice a frame.
    if (std::find(streams_.begin(), streams_.end(), &stream) == streams_.end()) streams_.push_back(&stream);
}

void CameraStreams::Remove(CameraStream& stream) { std::erase(streams_, &stream); }

void CameraStreams::OnFrameBegin() {
    // A copy: a stream that loses its device removes itself while being polled.
    const std::vector<CameraStream*> playing = streams_;
    for (CameraStream* stream : playing) stream->Poll();
}

}  // namespace engine
