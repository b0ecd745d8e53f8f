// Config: the camera check of the desktop.
#include "menus/config.h"

#include "platform/core/log.h"

void Config::CheckCameraPermission() { engine::Debug::Log("Camera Permission"); }
