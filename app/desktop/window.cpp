// The SDL2 window and its OpenGL 3.3 core context.
#include "desktop/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace desktop {

// Also fine after an earlier Close or a failed Open, since Close skips handles that are null.
Window::~Window() { Close(); }

// On failure the reason goes into error, which must point to a string as it is written without a
// check.
bool Window::Open(const std::string& title, int width, int height, bool vsync, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drawing nowhere; a game nobody can see is refused
    // unless that driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // The offscreen driver passes only when the variable names exactly that driver. An unset
    // variable is null, hence the test before the comparison.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        *error = "no display to open a window on (set DISPLAY, or play with --headless)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // These must be set before the window is created, because its pixel format is chosen then.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The version is read from the current context, so this has to follow SDL_GL_MakeCurrent. It
    // comes as major times ten plus minor: 31 means 3.1, which the message splits again.
    if (epoxy_gl_version() < 33) {
        *error = "the graphics driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10) + "; 3.3 is needed";
        Close();
        return false;
    }
    // Adaptive vsync first, then plain vsync; without either the frame limiter keeps the pace.
    vsync_ = false;
    // A driver without adaptive vsync refuses -1, and only then is 1 tried. The flag tells whether
    // either was accepted.
    if (vsync) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // Asked for outright, as the driver's default may be to wait for the display.
    if (!vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

// The context goes before the window it was made for. Clearing both pointers makes a second call
// harmless.
void Window::Close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    // The desktop kind of fullscreen keeps the display's own video mode, and 0 returns to a
    // window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int Window::drawableWidth() const {
    int w = 1;
    int h = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    // Never below 1, even without a window, so callers can divide by it.
    return w > 0 ? w : 1;
}

int Window::drawableHeight() const {
    int w = 1;
    int h = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h > 0 ? h : 1;
}

// Drawable pixels for each window unit: a window 1280 wide with a drawable of 2560 gives 2. The
// two differ on high-density displays.
float Window::pixelScale() const {
    if (!window_) return 1.0f;
    int w = 1;
    int h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

}  // namespace desktop
