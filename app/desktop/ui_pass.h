// The UI of the scenes drawn with Dear ImGui's draw lists at the canvas scale: images as named
// sprites, texts in the DejaVu fonts with their size, style, alignment and line breaks, buttons
// with hover and pressed states, slider bars, the caret of the focused input field, lists
// clipped to their area. The crosshair marks the centre of the game camera's view.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
struct Rect;
}

namespace desktop {

class UiPass {
public:
    // Adds the fonts to ImGui's atlas (before the renderer builds it). False with the reason
    // when no font file can be read.
    bool LoadFonts(std::string* error);
    // Draws the crosshair (when the level is in view) and every canvas into `list`.
    void Draw(ImDrawList& list, bool crosshair, ImVec2 crosshairCenter, float crosshairSize, ImVec2 mouse,
              float realTime);

    // The part of the screen that the topmost opaque panel of the UI covers, in drawable pixels
    // from the top-left, found by walking the tree as Draw draws it; false when no panel
    // covers any. The next Draw leaves that part out of the dimming layers beneath the panel.
    bool FindCovered(ImVec2* min, ImVec2* max);

    // The texts of the named UI objects that are shown: name, text and box in drawable pixels.
    struct TextBox {
        std::string name;
        std::string text;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    static std::vector<TextBox> ShownTexts(const std::vector<std::string>& names);

    // The UI fonts, for the window's own drawings over the scenes (advertisements).
    ImFont* regularFont() const { return regular_; }
    ImFont* boldFont() const { return bold_; }

private:
    void DrawTree(ImDrawList& list, engine::GameObject& object, float scale, float shake);
    // A one-line text (what an input field shows) is not wrapped: when it is wider than its
    // area, its end shows, where the caret is, and the rest is clipped.
    ImVec2 DrawText(ImDrawList& list, const engine::Text& text, const engine::Rect& area, float scale,
                    bool oneLine = false);

    void FindCoveredIn(engine::GameObject& object, bool shaking, bool clipped);

    // Images met so far in drawing order, and how many come before the covering panel (-1: none).
    int imageOrder_ = 0;
    int coveredBefore_ = -1;
    ImVec2 coveredMin_{0.0f, 0.0f};
    ImVec2 coveredMax_{0.0f, 0.0f};
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImVec2 mouse_{-1.0f, -1.0f};
    float time_ = 0.0f;
};

}  // namespace desktop
