// UI object shortcuts.
#include "platform/ui/ui_factory.h"

namespace engine::ui {

// Builds scene objects that already carry their rectangle and usual components, on layer 5. The
// shortcuts stack: CreateButton uses the placed CreateElement, which uses the stretched one, and
// then adds components through AddImage and AddText. Each returns a reference, so the caller can
// go on changing what was made.
GameObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject& object = scene.CreateObject(std::move(name));
    object.SetLayer(5);  // the UI layer
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    object.AddComponent<RectTransform>();
    return object;
}

GameObject& CreateElement(Scene& scene, std::string name, GameObject& parent) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    object.SetLayer(5);
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

GameObject& CreateElement(Scene& scene, std::string name, GameObject& parent, const Vector2& anchor,
                          const Vector2& offset, const Vector2& size) {
    GameObject& object = CreateElement(scene, std::move(name), parent);
    // The call above has already added a RectTransform, so this lookup finds one; Place then sets
    // the fixed layout over the stretched one.
    object.GetComponent<RectTransform>()->Place(anchor, offset, size);
    return object;
}

Image& AddImage(GameObject& object, const std::string& sprite, const Color& color) {
    Image& image = object.AddComponent<Image>();
    image.sprite = Sprite(sprite);
    image.color = color;
    return image;
}

Text& AddText(GameObject& object, std::string text, int fontSize, const Color& color, TextAnchor alignment) {
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

Button& CreateButton(Scene& scene, std::string name, GameObject& parent, const Vector2& anchor,
                     const Vector2& offset, const Vector2& size, const std::string& sprite,
                     std::string label) {
    GameObject& object = CreateElement(scene, std::move(name), parent, anchor, offset, size);
    AddImage(object, sprite);
    Button& button = object.AddComponent<Button>();
    // An empty label makes no child, which leaves a button with only its picture. The Text
    // constructor turns raycastTarget off, so the label lets presses through to the image behind
    // it.
    if (!label.empty()) {
        GameObject& text = CreateElement(scene, "Label", object);
        AddText(text, std::move(label), 40, Color::Black());
    }
    return button;
}

}  // namespace engine::ui
