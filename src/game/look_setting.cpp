// The look setting, read from the store through the menus' setting.
#include "game/look_setting.h"

#include "menus/look_sensitivity.h"

float StoredLookSensitivity() { return look::StoredSensitivity(); }
