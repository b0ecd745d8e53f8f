// Sprites are named pictures: the game picks them by name and the desktop front end draws each
// name, so nothing here needs a GPU or a file.
#pragma once

#include <string>

namespace engine {

struct Sprite {
    std::string name;

    Sprite() = default;
    explicit Sprite(std::string spriteName) : name(std::move(spriteName)) {}

    bool empty() const { return name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
