// How far the view turns per pixel of mouse motion on the desktop, as the player set it in the
// menu's settings (stored in hundredths of a degree per pixel).
#pragma once

namespace look {

inline constexpr float kDefault = 0.15f;  // degrees per pixel until the player chooses
inline constexpr float kLeast = 0.03f;
inline constexpr float kMost = 0.60f;

// The stored choice in degrees per pixel, or kDefault when none (or a damaged one) is stored.
float StoredSensitivity();
// Stores a choice, held to kLeast..kMost.
void StoreSensitivity(float degreesPerPixel);

}  // namespace look
