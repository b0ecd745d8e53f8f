// LevelStruct: one level's record, authored in the level scene (one per level).
#pragma once

#include "level/level_definition.h"
#include "platform/core/component.h"

class LevelStruct : public engine::Behaviour<LevelStruct> {
public:
    LevelDefinder thisLevel;
};
