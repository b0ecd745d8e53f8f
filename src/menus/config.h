// Config: the start-up checks the menus call. Only the camera check is here so far.
#pragma once

class Config {
public:
    // Makes sure the game may use the camera before a level is chosen. The desktop asks no
    // permission for its camera (a missing camera gives the drawn backdrop), so there is nothing
    // to ask for here.
    static void CheckCameraPermission();
};
