// Camera access from the rights on the video devices.
#include "platform/device/permission.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/log.h"

namespace engine {

// Finds out by opening the devices whether a camera is usable, and turns that into a permission
// answer. One device that opens settles it as Granted; otherwise a single refusal for lack of
// rights outweighs absent devices. RequestUserPermission only logs and changes no later answer.
CameraAccess ProbeCameraAccess(const std::string& devicePrefix) {
    CameraAccess access = CameraAccess::NoCamera;
    for (int i = 0; i < 16; ++i) {
        const std::string path = devicePrefix + std::to_string(i);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            return CameraAccess::Granted;
        }
        // Other errors, such as a busy device, leave access unchanged.
        if (errno == EACCES || errno == EPERM) access = CameraAccess::Refused;
    }
    return access;
}

bool Permission::HasUserAuthorizedPermission(std::string_view permission) {
    if (permission != Camera) return true;
    // Without a test value the devices are probed anew on each call, so changed rights show at
    // once.
    const CameraAccess access = cameraAccessForTests ? *cameraAccessForTests : ProbeCameraAccess();
    return access != CameraAccess::Refused;
}

void Permission::RequestUserPermission(std::string_view permission) {
    if (permission != Camera || HasUserAuthorizedPermission(permission)) return;
    Debug::LogWarning("The camera cannot be opened: this user needs the right to use the video devices (the \"video\" group)");
}

}  // namespace engine
