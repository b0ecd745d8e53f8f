// The offscreen framebuffer pair.
#include "desktop/offscreen_frames.h"

namespace desktop {

// Makes, binds and deletes a pair of framebuffers, each with its own colour texture and
// depth-and-stencil buffer. Make starts from nothing by calling Release, and it records the size
// only once both framebuffers are complete, so a failed Make leaves the object empty. Release
// needs the GL context current whenever something was made, and so does the destructor, which
// calls it.
OffscreenFrames::~OffscreenFrames() { Release(); }

bool OffscreenFrames::Make(int width, int height) {
    Release();
    // A size without pixels leaves nothing made, since the old pair is already gone.
    if (width <= 0 || height <= 0) return false;
    glGenFramebuffers(kCount, framebuffers_);
    glGenTextures(kCount, textures_);
    glGenRenderbuffers(kCount, depths_);
    bool complete = true;
    for (int i = 0; i < kCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Laid out as the window's pixels are, so the copy to the window can be a plain copy.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depths_[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depths_[i]);
        // One incomplete framebuffer fails the whole pair.
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void OffscreenFrames::Release() {
    // Each glGen call fills its whole array, so the first name stands for both. Zeroing the names
    // afterwards makes a second Release harmless.
    if (framebuffers_[0]) glDeleteFramebuffers(kCount, framebuffers_);
    if (textures_[0]) glDeleteTextures(kCount, textures_);
    if (depths_[0]) glDeleteRenderbuffers(kCount, depths_);
    for (int i = 0; i < kCount; ++i) framebuffers_[i] = textures_[i] = depths_[i] = 0;
    width_ = 0;
    height_ = 0;
}

void OffscreenFrames::Bind(int index) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[index]);
    // The draw and read buffers are state of the bound framebuffer, so they are set after binding.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

}  // namespace desktop
