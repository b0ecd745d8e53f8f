// MainLoading: the waiting indicator shown while a server request runs or a scene loads.
#pragma once

#include "platform/core/component.h"

namespace engine {
class GameObject;
}

class MainLoading : public engine::Component {
public:
    static MainLoading* Instance;

    engine::GameObject* LoadingParent = nullptr;
    engine::GameObject* WaitingOBject = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void ShowWaiting();
    void Hide();
    bool IsLoadingActive() const;
};
