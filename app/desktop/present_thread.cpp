// The present thread.
#include "desktop/present_thread.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace desktop {
namespace {

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Waits for a fence however long the driver takes, in slices so a lost driver does not hang
// the wait in one call the thread cannot leave.
void WaitFor(GLsync fence, GLbitfield flags) {
    constexpr GLuint64 kSlice = 100'000'000;  // ns
    while (glClientWaitSync(fence, flags, kSlice) == GL_TIMEOUT_EXPIRED) flags = 0;
}

}  // namespace

PresentThread::~PresentThread() { Stop(); }

bool PresentThread::Start(SDL_Window* window, void* frameContext, bool vsync, std::string* error) {
    window_ = window;
    vsync_ = vsync;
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

int PresentThread::Acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return std::find(std::begin(out_), std::end(out_), false) != std::end(out_); });
    const int index = static_cast<int>(std::find(std::begin(out_), std::end(out_), false) - std::begin(out_));
    return index;
}

void PresentThread::Hand(int index, GLuint texture, int width, int height, double made) {
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        out_[index] = true;
        handed_.push_back(Handed{index, texture, width, height, fence, made});
    }
    changed_.notify_all();
}

void PresentThread::WaitAllBack() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return std::find(std::begin(out_), std::end(out_), true) == std::end(out_); });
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
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    glGenFramebuffers(1, &readFramebuffer_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = 1;
    }
    changed_.notify_all();

    for (;;) {
        Handed frame;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !handed_.empty(); });
            // Stopping still presents what was handed, so nobody is left waiting for a frame.
            if (handed_.empty()) break;
            frame = handed_.front();
            handed_.pop_front();
        }
        Present(frame);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            out_[frame.index] = false;
        }
        changed_.notify_all();
    }
    glDeleteFramebuffers(1, &readFramebuffer_);
    readFramebuffer_ = 0;
    SDL_GL_MakeCurrent(window_, nullptr);
}

void PresentThread::Present(const Handed& frame) {
    // The frame's context flushed its commands before the fence; waiting here on the processor
    // (rather than in the GL stream) also holds for drivers whose contexts share no queue.
    WaitFor(frame.fence, 0);
    glDeleteSync(frame.fence);
    // Attached again every time: the pair may have been remade, and a texture name be reused.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Let go of the texture before the frame's thread draws into it again.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    GLsync copied = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    SDL_GL_SwapWindow(window_);
    WaitFor(copied, GL_SYNC_FLUSH_COMMANDS_BIT);
    glDeleteSync(copied);
    const double now = Now();
    if (lastPresent_ >= 0.0) intervals_.Add(now - std::max(lastPresent_, frame.made));
    lastPresent_ = now;
}

}  // namespace desktop
