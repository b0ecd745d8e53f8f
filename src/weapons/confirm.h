// Confirm: the panel that asks before a weapon is bought in the shop, and then buys it through
// the shop button that asked.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace engine {
class Text;
}
class GunsBtnInMenu;

class Confirm : public engine::Component {
public:
    static Confirm* Instanse;

    int GunIndex = 0;
    std::vector<GunsBtnInMenu*> GunList;
    // The question, naming the weapon asked about and its price.
    engine::Text* Question = nullptr;

    void Start() override;
    void OnDestroy() override;

    // Remembers which shop button asked and puts its weapon and price in the question.
    void GetGunIndex(int index);
    // "Buy the Colt for 300 coins?", or why it cannot be bought.
    static std::string QuestionFor(const GunsBtnInMenu& button);
    // Buys through the button at GunIndex, then hides the panel.
    void Yes();
    void No();
};
