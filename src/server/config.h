// Config: the start-up checks of the menu scene. When created it makes sure the game may use the
// camera and tests for a gyroscope; on its first frame it asks the game server whether a newer
// version exists and starts the progress synchronisation. The first instance registers itself
// and lives for the whole run, so the version check and the synchronisation run once per start;
// later copies still repeat the camera and gyroscope checks, then remove their own object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/data/json.h"
#include "platform/net/http_form.h"
#include "menus/error.h"

class Config : public engine::Component {
public:
    static Config* Instance;

    std::vector<Error::errors> ErrorList;
    const std::vector<Error::errors>& Errors() const { return ErrorList; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Asks the platform for the camera when it has not been granted.
    void GetCammeraPermission();
    // Shows forceCameraPermission and asks again when the camera is still refused. The group and
    // level panels call it each time they are shown; it works on the registered instance.
    static void CheckCameraPermission();
    // 0 with a gyroscope; otherwise shows gyroscopeNotAvaliable and gives 1.
    int SupportGyroscop();
    // Starts the version check.
    void CheckVersions();
    engine::Routine CallCkeckAppVersion(engine::HttpForm form);
    // Stores an answer that names an update and shows the prompt.
    void ShowUpdate(const engine::Json& ResultNode);

private:
    void ShowErrorList();
};
