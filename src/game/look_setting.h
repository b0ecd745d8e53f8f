// The player's mouse-look setting, for the window's controls.
#pragma once

// Degrees of view turned per pixel of mouse motion, as set on the start page (or the default).
float StoredLookSensitivity();
