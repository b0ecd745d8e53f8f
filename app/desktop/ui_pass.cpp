// Drawing the UI tree.
#include "desktop/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "desktop/imgui_gl3.h"
#include "desktop/list_scrollbar.h"
#include "desktop/shape_painter.h"
#include "desktop/sprite_painter.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace desktop {
namespace {

// Glyphs beyond Latin-1 that texts use: dashes and quotes, arrows, infinity, ticks and crosses.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2199, 0x221E, 0x221E,
                                0x2713, 0x2717, 0};

// The preferred path wins, then the folders in the order listed. An empty result means that the
// file is in none of them, which LoadFonts takes as a failure for the regular font but not for the
// bold one.
std::string FindFont(const char* preferred, const char* fileName) {
    if (std::filesystem::exists(preferred)) return preferred;
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                               "/usr/local/share/fonts/"}) {
        const std::string path = std::string(folder) + fileName;
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

ImVec4 ToImVec4(const engine::Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// The right and bottom edges lie outside, so a point on the border that two touching areas share
// hits only one of them.
bool Contains(const engine::Rect& r, ImVec2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

}  // namespace

bool UiPass::LoadFonts(std::string* error) {
    ImGuiIO& io = ImGui::GetIO();
    const std::string regular = FindFont(FF_FONT_REGULAR, "DejaVuSans.ttf");
    const std::string bold = FindFont(FF_FONT_BOLD, "DejaVuSans-Bold.ttf");
    if (regular.empty()) {
        *error = "the UI font (DejaVu Sans, Debian package fonts-dejavu-core) is not installed";
        return false;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    // Large glyphs scale down cleanly for the canvas's sizes.
    regular_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), 64.0f, &config, kGlyphRanges);
    // A missing bold file is no failure: bold texts then use the regular font, and both pointers
    // are the same. A bold file that exists but cannot be loaded still fails below.
    bold_ = bold.empty() ? regular_ : io.Fonts->AddFontFromFileTTF(bold.c_str(), 64.0f, &config, kGlyphRanges);
    if (!regular_ || !bold_) {
        *error = "cannot read the UI font " + regular;
        return false;
    }
    return true;
}

// Uses what the last Plan found and clears it at the end, so a Draw without a new Plan paints the
// images in full. Image numbers are all that ties the two walks together, so the tree must not
// change between Plan and Draw.
void UiPass::Draw(ImDrawList& list, bool crosshair, ImVec2 crosshairCenter, float crosshairSize, ImVec2 mouse,
                  float realTime) {
    mouse_ = mouse;
    time_ = realTime;
    // Shapes take their vertices' colour and read no texture; only the texts read the font's.
    // Their lines are smoothed by their own edges rather than by the font atlas's line strip.
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedLinesUseTex;
    list.PushTextureID(FlatColorTexture());
    // Counting starts at 0 as in Plan, so that an image gets the same number in both walks.
    imageOrder_ = 0;
    if (crosshair) PaintCrosshair(list, crosshairCenter, crosshairSize);
    // Without an event system there are no canvases to walk, and only the crosshair is drawn.
    if (engine::EventSystem* events = engine::EventSystem::TryCurrent()) {
        for (engine::Canvas* canvas : events->CanvasesInDrawOrder()) {
            DrawTree(list, canvas->gameObject(), canvas->scaleFactor(), 0.0f);
        }
    }
    list.PopTextureID();
    list.Flags = flags;
    // The plan holds for one Draw, as its numbers may mean other images once the tree changes. The
    // covered rectangle can stay as it is, because no image number is below -1 and so nothing
    // reads it.
    coveredBefore_ = -1;
    foldedDim_ = -1;
}

// Walks the canvases in the order of Draw but paints nothing. A later find replaces an earlier
// one, so what remains is the topmost covering panel and the topmost dimming layer.
UiPass::Beneath UiPass::Plan(ImVec2 screen, bool foldDim) {
    imageOrder_ = 0;
    coveredBefore_ = -1;
    foldedDim_ = -1;
    foldedShade_ = 1.0f;
    foldDim_ = foldDim;
    screen_ = screen;
    if (engine::EventSystem* events = engine::EventSystem::TryCurrent()) {
        for (engine::Canvas* canvas : events->CanvasesInDrawOrder()) PlanIn(canvas->gameObject(), false, false);
    }
    Beneath beneath;
    // Callers must look at this before the rectangle, which keeps the values of an earlier plan
    // when nothing covers.
    beneath.covered = coveredBefore_ >= 0;
    beneath.coveredMin = coveredMin_;
    beneath.coveredMax = coveredMax_;
    beneath.shade = foldedDim_ >= 0 ? foldedShade_ : 1.0f;
    return beneath;
}

// Mirrors DrawTree: inactive objects are skipped with their children, components come in their own
// order, and children follow after them. A change to which images DrawTree counts must be made
// here too, or the numbers slip and Draw leaves out or darkens at the wrong image.
void UiPass::PlanIn(engine::GameObject& object, bool shaking, bool clipped) {
    if (!object.activeSelf()) return;
    // As DrawTree walks it; a shaking part or one clipped to a list covers nothing for sure.
    if (const auto* animator = object.GetComponent<engine::Animator>(); animator && animator->currentStateName() == "Shake") {
        shaking = true;
    }
    const engine::RectTransform* rectTransform = object.GetComponent<engine::RectTransform>();
    const engine::Rect area = rectTransform ? rectTransform->screenRect() : engine::Rect{};
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        const auto* image = dynamic_cast<const engine::Image*>(component.get());
        if (!image) continue;
        ImVec2 a;
        ImVec2 b;
        float shade = 1.0f;
        // Covering is tried before dimming, so one image is never taken for both.
        if (!shaking && !clipped &&
            OpaqueCovers(image->sprite.name, ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()), ToImVec4(image->color),
                         &a, &b)) {
            coveredBefore_ = imageOrder_;
            coveredMin_ = a;
            coveredMax_ = b;
        } else if (foldDim_ && !shaking && !clipped &&
                   DimsWholly(image->sprite.name, ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()),
                              ToImVec4(image->color), screen_, &shade)) {
            foldedDim_ = imageOrder_;
            foldedShade_ = shade;
        }
        // Shaking and clipped images are counted as well, and so are those that neither cover nor
        // dim, because DrawTree numbers them all.
        ++imageOrder_;
    }
    // Set only after the object's own images, since DrawTree draws those before it clips to the
    // list; just the children are affected.
    clipped = clipped || object.GetComponent<engine::VerticalLayoutGroup>() != nullptr;
    for (engine::Transform* child : object.transform().children()) PlanIn(child->gameObject(), shaking, clipped);
}

// Draws the object's components, then its children over them, then the scrollbar and the caret on
// top. The shake is a sideways offset in pixels that is handed down, so a shaking child of a
// shaking parent moves by the sum of both.
void UiPass::DrawTree(ImDrawList& list, engine::GameObject& object, float scale, float shake) {
    if (!object.activeSelf()) return;
    // A button that refuses (too few coins) shakes, with everything on it.
    if (const auto* animator = object.GetComponent<engine::Animator>(); animator && animator->currentStateName() == "Shake") {
        // The swing dies away evenly: at scale 1 it reaches at most 10 pixels at the start and 5
        // halfway through the state. Beyond the end the max holds it at 0 instead of letting it
        // grow again. 45 radians a second make about seven swings.
        shake += std::sin(animator->stateTime() * 45.0f) * 10.0f * scale * std::max(0.0f, 1.0f - animator->normalizedTime());
    }
    const engine::RectTransform* rectTransform = object.GetComponent<engine::RectTransform>();
    engine::Rect area = rectTransform ? rectTransform->screenRect() : engine::Rect{};
    area.x += shake;
    const engine::Selectable* selectable = object.GetComponent<engine::Selectable>();
    SpriteState state;
    state.time = time_;
    engine::EventSystem* events = engine::EventSystem::TryCurrent();
    // Elements that take presses without being selectables (the fire button) look pressed while held.
    state.pressed = events && events->pressedObject(0) == &object;
    // A selectable shows as pressed if either it or the event system says so, and a disabled one
    // never shows as hovered. The area already includes the shake, so hovering follows the place
    // where the button is seen.
    if (selectable) {
        state.pressed = state.pressed || selectable->isPressed();
        state.disabled = !selectable->IsInteractable();
        state.hovered = !state.disabled && Contains(area, mouse_);
    }
    const engine::InputField* field = nullptr;
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
            // Counted before any of the skips below, to stay in step with PlanIn.
            const int order = imageOrder_++;
            // Must happen at this very place in the order: whatever is in the list by now gets
            // darker, and whatever comes later keeps its full brightness.
            if (order == foldedDim_) {
                // The dimming layer, as the darkening of everything drawn before it.
                ShadeDrawn(list, foldedShade_);
                continue;
            }
            SpriteState shown = state;
            // With coveredBefore_ at 5, images 0 to 4 are looked at here, while the panel itself,
            // number 5, and those after it are painted as usual. Only images are left out this
            // way; texts and slider bars under the panel are still drawn.
            if (order < coveredBefore_) {
                // Wholly under the panel drawn later (a box that a larger frame replaces): none of
                // it would show.
                if (PaintsWithin(ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()), coveredMin_, coveredMax_)) continue;
                // Only partly under the panel: the sprite is still painted, with the covered
                // rectangle passed along in its state.
                shown.coveredMin = coveredMin_;
                shown.coveredMax = coveredMax_;
            }
            PaintSprite(list, image->sprite.name, ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()),
                        ToImVec4(image->color), shown);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
            const engine::Transform* parent = object.transform().parent();
            // Only the direct parent counts, so a text deeper inside a field wraps like any other.
            const bool inField = parent && parent->gameObject().GetComponent<engine::InputField>();
            DrawText(list, *text, area, scale, inField);
        } else if (const auto* slider = dynamic_cast<const engine::Slider*>(component.get())) {
            // The filled part of the bar, green when full through yellow to red when empty.
            const float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            const float inset = std::max(2.0f, area.height * 0.15f);
            const ImVec2 min(area.x + inset, area.y + inset);
            // The bar grows from the left inside the inset. An area 200 wide and 20 high has an
            // inset of 3, so at half value the fill runs from 3 to 3 + 194 * 0.5 = 100.
            const ImVec2 max(area.x + inset + (area.width - 2 * inset) * v, area.yMax() - inset);
            // Green rises over the lower half and red falls over the upper half. A value of 1
            // gives red 0 and green 0.8, 0.5 gives 0.9 and 0.8, and 0.25 gives 0.9 and 0.4.
            const ImVec4 color(std::clamp(2.0f - 2.0f * v, 0.0f, 1.0f) * 0.9f, std::clamp(2.0f * v, 0.0f, 1.0f) * 0.8f,
                               0.15f, 1.0f);
            // An empty bar, or an area narrower than its two insets, has no width left to fill.
            if (max.x > min.x) FillRoundRect(list, min, max, ImGui::ColorConvertFloat4ToU32(color), area.height * 0.5f);
            // The knob appears only on a slider that can be moved; a plain progress bar goes
            // without it.
            if (slider->IsInteractable()) {
                FillCircle(list, ImVec2(max.x, (min.y + max.y) * 0.5f), area.height * 0.7f, IM_COL32(250, 250, 250, 255), 16);
            }
        } else if (const auto* input = dynamic_cast<const engine::InputField*>(component.get())) {
            // Only noted here, because the caret has to go over the children, which are drawn
            // later.
            if (input->isFocused()) field = input;
        }
    }
    const engine::VerticalLayoutGroup* layout = object.GetComponent<engine::VerticalLayoutGroup>();
    // The last argument intersects this clip with the one already in force, so a list inside
    // another cannot draw beyond the outer one.
    if (layout) list.PushClipRect(ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()), true);
    for (engine::Transform* child : object.transform().children()) DrawTree(list, child->gameObject(), scale, shake);
    if (layout) {
        // The clip goes before the scrollbar is painted, so the bar is not cut by the list's own
        // edges. Content height and offset are scaled to the pixels that the area is already in.
        list.PopClipRect();
        PaintListScrollbar(list, ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()), layout->ContentHeight() * scale,
                           layout->scrollOffset * scale);
    }

    // The caret of the field being typed into, blinking after its text.
    if (field && field->textComponent && std::fmod(time_, 1.0f) < 0.6f) {
        const engine::Text& shown = *field->textComponent;
        const engine::RectTransform* textRect = shown.gameObject().GetComponent<engine::RectTransform>();
        if (textRect) {
            engine::Rect textArea = textRect->screenRect();
            textArea.x += shake;
            // A colourless copy goes through DrawText just to learn where the last line ends.
            // Every property that changes the layout must be copied here, or the caret drifts away
            // from the text.
            engine::Text probe;
            probe.text = shown.text;
            probe.fontSize = shown.fontSize;
            probe.fontStyle = shown.fontStyle;
            probe.alignment = shown.alignment;
            probe.lineSpacing = shown.lineSpacing;
            probe.color = engine::Color::Clear();
            // Laid out on one line like the field's text, so when the text is too wide its end,
            // and the caret with it, stays at the right edge.
            const ImVec2 end = DrawText(list, probe, textArea, scale, true);
            const float height = static_cast<float>(shown.fontSize) * scale;
            // The end point lies one glyph size below the top of the line. At a height of 20 the
            // caret therefore runs from 3 to 18 pixels below that top.
            list.AddLine(ImVec2(end.x + 2, end.y - height * 0.85f), ImVec2(end.x + 2, end.y - height * 0.1f),
                         ImGui::ColorConvertFloat4ToU32(ToImVec4(shown.color)), std::max(1.5f, height * 0.06f));
        }
    }
}

// Lays out and draws a text in its area; returns the end of its last line (baseline-ish point
// under the last glyph), for the caret.
ImVec2 UiPass::DrawText(ImDrawList& list, const engine::Text& text, const engine::Rect& area, float scale,
                        bool oneLine) {
    ImFont* font = text.bold() ? bold_ : regular_;
    const float size = std::max(1.0f, static_cast<float>(text.fontSize) * scale);
    const float lineHeight = size * text.lineSpacing * 1.15f;
    const float wrapWidth = oneLine ? FLT_MAX : std::max(1.0f, area.width);
    const float fontScale = size / font->FontSize;

    // Lines: the text's own line breaks, each wrapped to the area's width.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    // The lines point into the text itself, which must stay unchanged until the drawing loop is
    // done.
    const char* cursor = text.text.c_str();
    const char* textEnd = cursor + text.text.size();
    while (true) {
        const char* lineEnd = std::find(cursor, textEnd, '\n');
        const char* start = cursor;
        // The body runs at least once, so an empty line gets an entry too. It keeps its height in
        // the layout and gives the caret a place in an empty field.
        do {
            const char* brk = font->CalcWordWrapPositionA(fontScale, start, lineEnd, wrapWidth);
            if (brk == start && start < lineEnd) ++brk;  // a word wider than the area
            const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, start, brk).x;
            lines.push_back({start, brk, width});
            start = brk;
            while (start < lineEnd && *start == ' ') ++start;
        } while (start < lineEnd);
        // Tested after the line is stored, so a text that ends in a line break gets one more empty
        // line: "a\n" makes two.
        if (lineEnd == textEnd) break;
        cursor = lineEnd + 1;
    }

    // The last line counts with its glyph size alone, without the gap under it. Three lines of
    // size 20 that are 23 apart take 69 - 3 = 66 pixels, which keeps middle and lower alignment
    // true.
    const float total = lineHeight * static_cast<float>(lines.size()) - (lineHeight - size);
    float y = area.y;
    switch (text.alignment) {
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::MiddleRight: y = area.y + (area.height - total) * 0.5f; break;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
        case engine::TextAnchor::LowerRight: y = area.yMax() - total; break;
        default: break;
    }
    // Works only while TextAnchor lists its values from 0, row by row and left to right: a value
    // of 4 gives 1, the centre.
    const int column = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
    const ImVec4 color = ToImVec4(text.color);
    const ImU32 fill = ImGui::ColorConvertFloat4ToU32(color);
    // Light texts over the world get a soft shadow so they read on any background.
    const bool shadow = color.w > 0.0f && (color.x + color.y + color.z) > 2.0f;
    // The shadow fades with its text: at half opacity its alpha is 80 instead of 160.
    const ImU32 shade = IM_COL32(0, 0, 0, static_cast<int>(160 * color.w));
    ImVec2 end(area.x, y + size);
    // Draw has set the flat colour texture for shapes, while glyphs need the font atlas. The pop
    // below brings the shapes' texture back.
    list.PushTextureID(font->ContainerAtlas->TexID);
    if (oneLine) list.PushClipRect(ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()), true);
    for (const Line& line : lines) {
        float x = area.x;
        if (column == 1) x = area.x + (area.width - line.width) * 0.5f;
        // A one-line text that is too wide ignores its alignment. A line of 300 in an area of 200
        // starts 100 to the left of the area, and the clip hides that part.
        if (column == 2 || (oneLine && line.width > area.width)) x = area.xMax() - line.width;
        if (color.w > 0.0f && line.end > line.begin) {
            if (shadow) {
                const float d = std::max(1.0f, size * 0.05f);
                list.AddText(font, size, ImVec2(x + d, y + d), shade, line.begin, line.end);
            }
            list.AddText(font, size, ImVec2(x, y), fill, line.begin, line.end);
        }
        // Updated for empty and colourless lines too, since the caret's probe draws nothing and
        // needs only this point.
        end = ImVec2(x + line.width, y + size);
        y += lineHeight;
    }
    if (oneLine) list.PopClipRect();
    list.PopTextureID();
    return end;
}

}  // namespace desktop

namespace desktop {

// Entries follow the order of the names, but a name without an object, a text or a rect transform
// gives none, so match them by name and not by index. The boxes leave out the shake that DrawTree
// adds.
std::vector<UiPass::TextBox> UiPass::ShownTexts(const std::vector<std::string>& names) {
    std::vector<TextBox> out;
    for (const std::string& name : names) {
        const engine::GameObject* object = engine::GameObject::Find(name);
        if (!object) continue;
        const engine::Text* text = object->GetComponent<engine::Text>();
        const engine::RectTransform* rect = object->GetComponent<engine::RectTransform>();
        if (!text || !rect) continue;
        const engine::Rect box = rect->screenRect();
        out.push_back({name, text->text, box.x, box.y, box.width, box.height});
    }
    return out;
}

}  // namespace desktop
