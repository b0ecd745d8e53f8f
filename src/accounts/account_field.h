// Building one field of an account form: a label, an outlined input field, the state picture
// to its right and the message line under it, watched by a CheckInput.
#pragma once

#include <string>

#include "accounts/collection.h"
#include "platform/core/scene.h"
#include "platform/math/vector.h"

class CheckInput;

// Sprite names of the state pictures.
inline constexpr const char* kSpriteStateAlert = "StateAlert";
inline constexpr const char* kSpriteStateCorrect = "StateCorrect";

struct AccountFieldLayout {
    std::string name;      // object name of the row, e.g. "Username"
    std::string label;     // what the player reads beside the field
    std::string placeholder;
    Collection::InputTypes kind = Collection::InputTypes::none;
    bool masked = false;   // passwords show one '*' per character
};

// The row is placed with its top centre at `offset` below the top centre of `parent`.
CheckInput& BuildAccountField(engine::Scene& scene, engine::GameObject& parent, const AccountFieldLayout& layout,
                              const engine::Vector2& offset);

// Height of a row, message line included, in reference pixels.
inline constexpr float kAccountFieldHeight = 150.0f;
