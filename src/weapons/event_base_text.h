// EventBaseText: binds a text, an ammunition purchase button or a weapon button to one stored
// value, updated by the store's change events while the element is enabled.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "state/gun_types.h"
#include "state/ui_type.h"

class EventBaseText : public engine::Behaviour<EventBaseText> {
public:
    // What the element shows.
    UIType MyUiType = UIType::none;
    // The weapon it belongs to; none for elements of no weapon.
    ::gunType gunType = ::gunType::none;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnUIChanged(UIType uitype, const std::string& value);
    void OnGunAmmuChanged(::gunType type, const std::string& value);
    void OnBuyAmmo(::gunType type);
    void OnBuyGun(::gunType type, const std::string& value);

private:
    void Show(const std::string& value);
    void RemoveListeners();

    // What OnEnable registered, so that exactly that is removed again.
    bool listensUi_ = false;
    bool listensAmmu_ = false;
    bool listensBuyAmmo_ = false;
    bool listensGun_ = false;
};
