// Swaps the window's buffers on a thread of its own, so the next frame is put together while
// this one is drawn and shown.
//
// Under Mesa's software renderer (llvmpipe) the frame's thread does the vertex work, triangle
// set-up and binning of every draw call itself, and the picture is drawn by the renderer's own
// threads only once the commands are flushed; the swap then waits for that drawing and for the
// copy to the display. So the frame's thread hands each frame over with a fence and goes on to
// bin the next one, while this thread, with a GL context of its own sharing the frame's objects
// and current on the same window, waits on the fence and swaps. The next frame is flushed (and
// so starts drawing into the back buffer) only once this swap is done: `WaitPresented`.
//
// That holds only for a renderer that draws nothing before the flush; any other one presents
// on the frame's thread (`SuitsRenderer`).
#pragma once

#include <epoxy/gl.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "desktop/frame_stats.h"

struct SDL_Window;

namespace desktop {

class PresentThread {
public:
    PresentThread() = default;
    ~PresentThread();
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;

    // Whether frames drawn by the named renderer (GL_RENDERER) may be swapped on this thread.
    static bool SuitsRenderer(const std::string& renderer);

    // Makes the present context beside `frameContext` (current on this thread, and current
    // again when this returns) and starts the thread; false, with nothing started, when the
    // context cannot be made, shared or made current there.
    bool Start(SDL_Window* window, void* frameContext, bool vsync, std::string* error);
    // Shows what was handed, then stops and joins the thread.
    void Stop();
    bool running() const { return thread_.joinable(); }

    // Waits until the frame handed last has been swapped onto the window.
    void WaitPresented();
    // Hands the frame whose commands are all in over to be swapped (after the frame handed
    // before it has been shown); `made` is when making it began, for its frame time.
    void Hand(double made);

    // Time between successive swaps, or from the making of a frame when that began after the
    // swap before it (the first swap counts none), kept once asked for (a benchmark's figures).
    // Read after WaitPresented.
    const FrameStats& presentIntervals() const { return intervals_; }
    void RecordIntervals(size_t frames) {
        intervals_.Reserve(frames);
        recording_ = true;
    }

private:
    void Loop();
    void Present(GLsync fence, double made);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    GLsync handed_ = nullptr;     // the fence after the frame waiting to be swapped
    double handedMade_ = 0.0;
    bool out_ = false;            // a frame is handed and not yet swapped
    bool stopping_ = false;
    int started_ = 0;             // 1 running, -1 could not make its context current
    std::string startError_;
    FrameStats intervals_;
    bool recording_ = false;
    double lastPresent_ = -1.0;
};

}  // namespace desktop
