// The runtime permission service. On the desktop only the camera permission means anything: it
// is granted when a camera can be opened or when there is none (the drawn backdrop stands in),
// and refused when a camera exists that the user has no right to open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class CameraAccess { NoCamera, Granted, Refused };

// Looks at the video devices "<prefix>0" to "<prefix>15".
CameraAccess ProbeCameraAccess(const std::string& devicePrefix = "/dev/video");

class Permission {
public:
    static constexpr std::string_view Camera = "android.permission.CAMERA";

    static bool HasUserAuthorizedPermission(std::string_view permission);
    // Tests set what the camera probe finds, as a player who grants or refuses would.
    static inline std::optional<CameraAccess> cameraAccessForTests;
    // The desktop has no prompt to show: the rights of the device files decide, so this only
    // says in the log what the player can do about a refusal.
    static void RequestUserPermission(std::string_view permission);
};

}  // namespace engine
