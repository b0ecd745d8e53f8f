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

    // What the next Draw lets the passes beneath it leave out or take in, found by walking the
    // tree as Draw draws it. The next Draw leaves the covered part out of what lies beneath the
    // panel, and does not draw the folded dimming layer.
    struct Beneath {
        // The part of the screen that the topmost opaque panel covers, in drawable pixels from
        // the top-left.
        bool covered = false;
        ImVec2 coveredMin{0.0f, 0.0f};
        ImVec2 coveredMax{0.0f, 0.0f};
        // With `foldDim`, the topmost black dimming layer over the whole screen is not drawn as a
        // layer of its own: everything drawn before it, the passes beneath the UI included, is
        // darkened by this instead. 1 when there is none.
        float shade = 1.0f;
    };
    Beneath Plan(ImVec2 screen, bool foldDim);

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

    void PlanIn(engine::GameObject& object, bool shaking, bool clipped);

    // Images met so far in drawing order, how many come before the covering panel (-1: none),
    // and which one is the folded dimming layer (-1: none), with its shade.
    int imageOrder_ = 0;
    int coveredBefore_ = -1;
    int foldedDim_ = -1;
    float foldedShade_ = 1.0f;
    bool foldDim_ = false;
    ImVec2 screen_{0.0f, 0.0f};
    ImVec2 coveredMin_{0.0f, 0.0f};
    ImVec2 coveredMax_{0.0f, 0.0f};
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImVec2 mouse_{-1.0f, -1.0f};
    float time_ = 0.0f;
};

}  // namespace desktop
