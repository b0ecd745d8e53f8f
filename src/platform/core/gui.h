// The immediate-mode GUI for diagnostics: text labels placed in screen pixels from the top left,
// asked for anew every frame (after the frame's updates) and drawn by the front end over
// everything. A label lasts for the frame in which it was asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/rect.h"

namespace engine {

struct GuiLabel {
    Rect rect;
    std::string text;
};

class GUI {
public:
    static void Label(const Rect& rect, std::string text);
    // Whether anything draws the labels: callers skip formatting them when nothing does.
    static bool Shown();
};

// This frame's labels; the list is emptied as the next frame begins. Labels are kept only while
// something that draws them has said so: a headless run formats none.
class GuiLabels : public EngineSystem {
public:
    const std::vector<GuiLabel>& labels() const { return labels_; }
    void Add(GuiLabel label) {
        if (drawn_) labels_.push_back(std::move(label));
    }
    bool drawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    void OnFrameBegin() override { labels_.clear(); }

private:
    std::vector<GuiLabel> labels_;
    bool drawn_ = false;
};

}  // namespace engine
