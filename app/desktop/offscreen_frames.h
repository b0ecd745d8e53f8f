// Two offscreen framebuffers (a colour texture and a depth-and-stencil buffer each) that the
// frame's thread draws into while the other one is being presented.
#pragma once

#include <epoxy/gl.h>

namespace desktop {

class OffscreenFrames {
public:
    static constexpr int kCount = 2;

    OffscreenFrames() = default;
    ~OffscreenFrames();
    OffscreenFrames(const OffscreenFrames&) = delete;
    OffscreenFrames& operator=(const OffscreenFrames&) = delete;

    // (Re)makes both at the given size, with the context that draws into them current; false
    // when the driver cannot draw into such a framebuffer.
    bool Make(int width, int height);
    void Release();
    // Draws and reads the next commands in frame `index`.
    void Bind(int index) const;

    bool made() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint texture(int index) const { return textures_[index]; }

private:
    GLuint framebuffers_[kCount] = {};
    GLuint textures_[kCount] = {};
    GLuint depths_[kCount] = {};
    int width_ = 0;
    int height_ = 0;
};

}  // namespace desktop
