// The stored mouse-look sensitivity.
#include "menus/look_sensitivity.h"

#include <algorithm>
#include <cmath>

#include "state/local_db.h"

namespace look {

// A stored 15 gives 0.15; a value out of range, such as 0 or 75, gives kDefault, not the nearest
// limit.
float StoredSensitivity() {
    const int hundredths = LocalDB::MouseSensitivity();
    const float degrees = static_cast<float>(hundredths) / 100.0f;
    if (degrees < kLeast || degrees > kMost) return kDefault;
    return degrees;
}

void StoreSensitivity(float degreesPerPixel) {
    const float held = std::clamp(degreesPerPixel, kLeast, kMost);
    // Rounds to the nearest hundredth: 0.158 is stored as 16.
    LocalDB::MouseSensitivity(static_cast<int>(std::lround(held * 100.0f)));
}

}  // namespace look
