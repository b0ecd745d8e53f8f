// Presents the frames on a thread of its own, so the next frame is built while this one is
// still being drawn and shown: the frame's thread draws into one of two offscreen framebuffers
// and hands it over with a fence; this thread, with a GL context of its own that shares the
// frame's objects, waits on the fence, copies the picture to the window's back buffer, swaps
// and gives the framebuffer back. The frame's thread waits only while both are out.
#pragma once

#include <epoxy/gl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "desktop/frame_stats.h"
#include "desktop/offscreen_frames.h"

struct SDL_Window;

namespace desktop {

class PresentThread {
public:
    PresentThread() = default;
    ~PresentThread();
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;

    // Makes the present context beside `frameContext` (current on this thread, and current
    // again when this returns) and starts the thread; false, with nothing started, when the
    // context cannot be made, shared or made current there.
    bool Start(SDL_Window* window, void* frameContext, bool vsync, std::string* error);
    // Lets every handed frame be presented, then stops and joins the thread.
    void Stop();
    bool running() const { return thread_.joinable(); }

    // The framebuffer to draw the next frame into; waits while both are out.
    int Acquire();
    // Hands frame `index` over once its commands are in: `texture` holds its picture, `width`
    // by `height` of it are shown. `made` is when making it began, for its frame time.
    void Hand(int index, GLuint texture, int width, int height, double made);
    // Waits until every handed frame has been presented, e.g. before the pair is remade.
    void WaitAllBack();

    // Time between successive presents, or from the making of a frame when that began after
    // the present before it (the first present counts none). Read once all are back.
    const FrameStats& presentIntervals() const { return intervals_; }
    void ReserveIntervals(size_t frames) { intervals_.Reserve(frames); }

private:
    struct Handed {
        int index = 0;
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        GLsync fence = nullptr;
        double made = 0.0;
    };

    void Loop();
    void Present(const Handed& frame);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Handed> handed_;
    bool out_[OffscreenFrames::kCount] = {};
    bool stopping_ = false;
    int started_ = 0;  // 1 running, -1 could not make its context current
    std::string startError_;
    // The present context's own framebuffer round the shared textures (framebuffers are not
    // shared between contexts).
    GLuint readFramebuffer_ = 0;
    FrameStats intervals_;
    double lastPresent_ = -1.0;
};

}  // namespace desktop
