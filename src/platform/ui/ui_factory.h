// Shortcuts for scene builders: UI objects with their rectangle and usual components.
#pragma once

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine::ui {

// A canvas object at the root of the scene.
GameObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// A UI object under a parent, filling it (change its RectTransform to place it).
GameObject& CreateElement(Scene& scene, std::string name, GameObject& parent);
// The same placed with a fixed size: pivot at `anchor` of the parent plus `offset`.
GameObject& CreateElement(Scene& scene, std::string name, GameObject& parent, const Vector2& anchor,
                          const Vector2& offset, const Vector2& size);

Image& AddImage(GameObject& object, const std::string& sprite, const Color& color = Color::White());
Text& AddText(GameObject& object, std::string text, int fontSize = 36, const Color& color = Color::White(),
              TextAnchor alignment = TextAnchor::MiddleCenter);

// A button: an image that takes the pointer, with a text child "Label" filling it.
Button& CreateButton(Scene& scene, std::string name, GameObject& parent, const Vector2& anchor,
                     const Vector2& offset, const Vector2& size, const std::string& sprite,
                     std::string label = {});

}  // namespace engine::ui
