// SetSortLayer: on its first frame, draws its object at order 10 of its drawing layer, over
// the other things of that layer.
#pragma once

#include "platform/core/component.h"

class SetSortLayer : public engine::Behaviour<SetSortLayer> {
public:
    static constexpr int kSortingOrder = 10;

    void Start() override;
};
