// The present thread.
#include "desktop/present_thread.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace desktop {
namespace {

// Waits for a fence however long the driver takes.
void WaitFor(GLsync fence) {
    // The wait is cut into slices of a tenth of a second and repeated on timeout. A signalled
    // fence ends the loop, and so does a failed wait.
    constexpr GLuint64 kSlice = 100'000'000;  // ns
    while (glClientWaitSync(fence, 0, kSlice) == GL_TIMEOUT_EXPIRED) {
    }
}

}  // namespace

// The search may match at position 0 only, so the name has to begin with this word.
bool PresentThread::SuitsRenderer(const std::string& renderer) { return renderer.rfind("llvmpipe", 0) == 0; }

PresentThread::~PresentThread() { Stop(); }

bool PresentThread::Start(SDL_Window* window, void* frameContext, bool vsync, std::string* error) {
    window_ = window;
    vsync_ = vsync;
    // Sharing is with whichever context is current, so the frame's context must be current here.
    // The attribute outlives the call, hence it is set back to 0 for contexts made later.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    context_ = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!context_) {
        *error = std::string("cannot make a second OpenGL context sharing the first: ") + SDL_GetError();
        SDL_GL_MakeCurrent(window, frameContext);
        return false;
    }
    // Making a context makes it current here; it is the present thread's from now on.
    if (SDL_GL_MakeCurrent(window, frameContext) != 0) {
        *error = std::string("cannot make the frame's OpenGL context current again: ") + SDL_GetError();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    stopping_ = false;
    started_ = 0;
    thread_ = std::thread([this] { Loop(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate also covers a thread that reported before this wait began.
    changed_.wait(lock, [this] { return started_ != 0; });
    if (started_ < 0) {
        lock.unlock();
        thread_.join();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        *error = startError_;
        return false;
    }
    return true;
}

// The context is deleted only after the join, when Loop has let go of it. A second call finds no
// thread and no context and does nothing.
void PresentThread::Stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
}

void PresentThread::WaitPresented() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !out_; });
}

// Waiting first keeps at most one frame out, and holds back the flush until the swap before it is
// done. It must run with the frame's context current, as the fence goes into that context's
// commands.
void PresentThread::Hand(double made) {
    WaitPresented();
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without a flush after the fence, the other context could wait for a signal that never comes.
    glFlush();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handed_ = fence;
        handedMade_ = made;
        out_ = true;
    }
    changed_.notify_all();
}

void PresentThread::Loop() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        startError_ = std::string("cannot make the present context current on its thread: ") + SDL_GetError();
        started_ = -1;
        changed_.notify_all();
        return;
    }
    // The same pace as the frame's context asked for.
    if (vsync_) {
        // An interval of -1 asks for adaptive vsync, where a late frame is swapped at once; where
        // that is refused, plain vsync is used.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = 1;
    }
    changed_.notify_all();

    for (;;) {
        GLsync fence = nullptr;
        double made = 0.0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || handed_ != nullptr; });
            // Stopping still shows what was handed, so nobody is left waiting for a swap.
            if (!handed_) break;
            fence = handed_;
            made = handedMade_;
            // Taking the fence empties the slot, but out_ stays true until the swap is done, so
            // WaitPresented goes on waiting.
            handed_ = nullptr;
        }
        Present(fence, made);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            out_ = false;
        }
        changed_.notify_all();
    }
    // A context current on one thread cannot be taken over by another, so it is released before
    // the thread ends.
    SDL_GL_MakeCurrent(window_, nullptr);
}

void PresentThread::Present(GLsync fence, double made) {
    // The frame's context flushed its commands before the fence.
    WaitFor(fence);
    glDeleteSync(fence);
    SDL_GL_SwapWindow(window_);
    const double now = Now();
    // With the last swap at 5.0 and this one at 6.25, a frame begun at 5.5 counts 0.75, and one
    // begun at 4.5 counts 1.25.
    if (recording_ && lastPresent_ >= 0.0) intervals_.Add(now - std::max(lastPresent_, made));
    lastPresent_ = now;
}

}  // namespace desktop
