// The camera through V4L2. libv4l2 converts whatever the camera delivers into RGB24, so every
// camera reads the same way. The device is opened non-blocking and polled, so a frame of the
// game never waits for the camera.
#include "platform/media/camera_device.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <unistd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Captures RGB24 pictures through memory-mapped V4L2 buffers and hands them out as RGBA. Open
// checks the path, settles the format, maps and queues the buffers, and starts the stream last; a
// step that fails once the device is open calls Close, which undoes as much as was reached. Read
// takes filled buffers, copies the usable ones and queues them again so the driver has somewhere
// to write. The descriptor fd_ marks the state for all of them, with -1 meaning closed.
constexpr unsigned kBufferCount = 4;

// Repeats a call that a signal interrupted, so callers don't see EINTR; any other failure returns
// -1 with errno still set for Reason.
int Ioctl(int fd, unsigned long request, void* arg) {
    int result = -1;
    do {
        result = v4l2_ioctl(fd, request, arg);
    } while (result == -1 && errno == EINTR);
    return result;
}

// Reads errno, so the text has to be built before Close, whose own system calls may overwrite it.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Asked of the plain device, before libv4l2 wraps it (which would complain about anything that
// is not a camera).
bool CapturesVideo(int fd) {
    v4l2_capability caps{};
    int result = -1;
    do {
        result = ::ioctl(fd, VIDIOC_QUERYCAP, &caps);
    } while (result == -1 && errno == EINTR);
    if (result == -1) return false;
    // One camera can have several device nodes. device_caps describes just this node but is filled
    // in only when the flag says so; otherwise the capabilities of the whole device have to do.
    const std::uint32_t own = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    // Streaming is required as well because Open uses mapped buffers, not plain reads.
    return (own & V4L2_CAP_VIDEO_CAPTURE) && (own & V4L2_CAP_STREAMING);
}

}  // namespace

CameraDevice::~CameraDevice() { Close(); }

bool CameraDevice::CanCapture(const std::string& path) {
    if (!IsCharacterDevice(path)) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) return false;
    const bool captures = CapturesVideo(fd);
    ::close(fd);
    return captures;
}

bool CameraDevice::Open(const std::string& path, std::string* error) {
    // Opening again first releases the earlier device and its buffers.
    Close();
    if (!IsCharacterDevice(path)) {
        *error = "no camera at " + path;
        return false;
    }
    if (!CanCapture(path)) {
        *error = path + " is no camera that captures video";
        return false;
    }
    fd_ = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) {
        *error = Reason("cannot open the camera");
        fd_ = -1;
        return false;
    }
    // The default size is the one the device is set to now; only the pixel layout changes.
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_G_FMT, &format) == -1) {
        *error = Reason("cannot read the camera's picture format");
        Close();
        return false;
    }
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may accept the request yet put another layout in its place, so the format it
    // wrote back is checked too.
    if (Ioctl(fd_, VIDIOC_S_FMT, &format) == -1 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        *error = Reason("the camera cannot deliver RGB pictures");
        Close();
        return false;
    }
    width_ = static_cast<int>(format.fmt.pix.width);
    height_ = static_cast<int>(format.fmt.pix.height);
    // Rows may be padded, so the reported stride is preferred; without one, a 640 pixel row counts
    // as 1920 bytes.
    bytesPerLine_ = format.fmt.pix.bytesperline ? format.fmt.pix.bytesperline : format.fmt.pix.width * 3;
    if (width_ <= 0 || height_ <= 0) {
        *error = "the camera reports an empty picture size";
        Close();
        return false;
    }

    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_REQBUFS, &request) == -1 || request.count == 0) {
        *error = Reason("cannot get picture buffers from the camera");
        Close();
        return false;
    }
    // The driver may grant a different number of buffers than was asked for, so the loop follows
    // the count it wrote back.
    for (unsigned i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) == -1) {
            *error = Reason("cannot query a picture buffer");
            Close();
            return false;
        }
        void* start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        if (start == MAP_FAILED) {
            *error = Reason("cannot map a picture buffer");
            Close();
            return false;
        }
        // Stored before it is queued, so that Close unmaps this buffer too if queueing fails.
        buffers_.push_back(Buffer{start, buffer.length});
        if (Ioctl(fd_, VIDIOC_QBUF, &buffer) == -1) {
            *error = Reason("cannot queue a picture buffer");
            Close();
            return false;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &type) == -1) {
        *error = Reason("cannot start the camera");
        Close();
        return false;
    }
    // Set only after the stream has started, so Close sends STREAMOFF only for a running stream.
    streaming_ = true;
    return true;
}

// Undoes Open in reverse: streaming stops before the buffers are unmapped, and the descriptor,
// which the stop call needs, is closed last. On a closed device it returns at once, so Open and
// the destructor can call it in any state.
void CameraDevice::Close() {
    if (fd_ < 0) return;
    if (streaming_) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(fd_, VIDIOC_STREAMOFF, &type);
        streaming_ = false;
    }
    for (const Buffer& buffer : buffers_) v4l2_munmap(buffer.start, buffer.length);
    buffers_.clear();
    v4l2_close(fd_);
    fd_ = -1;
    width_ = 0;
    height_ = 0;
}

bool CameraDevice::Read(std::vector<std::uint8_t>& rgba, bool* lost) {
    *lost = false;
    if (fd_ < 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    // A timeout of 0 makes poll return immediately. Both "nothing ready" and a failed poll count
    // as no picture yet, not as a lost device.
    if (::poll(&ready, 1, 0) <= 0) return false;
    if (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        *lost = true;
        return false;
    }
    // Take every picture that is waiting and keep the newest.
    bool got = false;
    // At most one pass per buffer, so a camera that refills quickly cannot hold the game in this
    // loop.
    for (std::size_t taken = 0; taken < buffers_.size(); ++taken) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) == -1) {
            // EAGAIN only means that the queue is empty. After another error, a picture already
            // copied in this call is still delivered, and the device is reported lost only when
            // there was none.
            if (errno != EAGAIN) *lost = !got;
            break;
        }
        // A damaged picture is not copied, but its buffer still goes back to the driver below.
        if (buffer.index < buffers_.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
            const auto* source = static_cast<const std::uint8_t*>(buffers_[buffer.index].start);
            const std::size_t needed = static_cast<std::size_t>(bytesPerLine_) * static_cast<std::size_t>(height_);
            // Skips pictures cut short: 640 by 480 at 1920 bytes a row needs 921600 bytes. A
            // bytesused of 0 is let through.
            if (buffer.bytesused >= needed || buffer.bytesused == 0) {
                rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
                for (int y = 0; y < height_; ++y) {
                    // Source rows are bytesPerLine_ apart while output rows are packed at width *
                    // 4, so the two offsets are worked out separately.
                    const std::uint8_t* row = source + static_cast<std::size_t>(y) * bytesPerLine_;
                    std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
                    for (int x = 0; x < width_; ++x) {
                        out[x * 4] = row[x * 3];
                        out[x * 4 + 1] = row[x * 3 + 1];
                        out[x * 4 + 2] = row[x * 3 + 2];
                        out[x * 4 + 3] = 255;
                    }
                }
                got = true;
            }
        }
        // Without this the driver would run out of buffers to fill and pictures would stop coming.
        if (Ioctl(fd_, VIDIOC_QBUF, &buffer) == -1) {
            *lost = !got;
            break;
        }
    }
    return got;
}

}  // namespace engine
