// The desktop window: an SDL2 window with an OpenGL 3.3 core context (functions through
// libepoxy), vsync when the driver offers it, resizable, with a fullscreen switch.
#pragma once

#include <string>

struct SDL_Window;

namespace desktop {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context; false with the reason in *error.
    bool Open(const std::string& title, int width, int height, bool vsync, std::string* error);
    void Close();

    void ToggleFullscreen();
    void SwapBuffers();
    // Size of the drawable in pixels (may differ from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Window coordinates of the mouse map to drawable pixels by this factor.
    float pixelScale() const;
    bool vsync() const { return vsync_; }
    SDL_Window* handle() const { return window_; }
    void* context() const { return context_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace desktop
