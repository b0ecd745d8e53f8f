// One run of the game in a window: the session's engine stepped with real time, drawn after
// each frame's LateUpdate (backdrop, world, UI), with sound and controls; optionally ending
// after a number of frames with a screenshot, or measuring frame times.
#pragma once

#include <memory>
#include <string>

#include "desktop/audio_out.h"
#include "desktop/clip_maker.h"
#include "desktop/backdrop_pass.h"
#include "desktop/controls.h"
#include "desktop/frame_stats.h"
#include "desktop/imgui_gl3.h"
#include "desktop/present_thread.h"
#include "desktop/ui_pass.h"
#include "desktop/window.h"
#include "desktop/world_pass.h"
#include "options.h"
#include "platform/core/engine_system.h"

class GameSession;

namespace desktop {

class DesktopGame {
public:
    DesktopGame(GameSession& session, const GameOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Opens the window, the GPU resources, the font and the sound; false with the reason.
    bool Open(std::string* error);
    // Plays; returns the exit code.
    int Run();

private:
    // Drawn at the end of each engine frame, after LateUpdate.
    struct RenderHook : engine::EngineSystem {
        DesktopGame* game = nullptr;
        void OnRender() override { game->Render(); }
    };

    bool EnterStartLevel(std::string* error);
    // Draws each way a level draws once, then clears it, before the first frame.
    void WarmUp();
    void Render();
    // Shows the frame just drawn: handed to the present thread, or swapped here.
    void PresentFrame(double frameStart);
    // The banner and a playing rewarded video, over the scene's UI.
    void DrawAdvertisements(ImDrawList& list, ImVec2 mouse);
    void WaitForNextFrame(double frameStart);
    void FinishExchangesInFlight();
    bool WriteScreenshot(std::string* error);

    GameSession& session_;
    GameOptions options_;
    Window window_;
    ImGuiGl3 imgui_;
    UiPass ui_;
    BackdropPass backdrop_;
    WorldPass world_;
    AudioOut audio_;
    ClipMaker clips_;
    std::unique_ptr<Controls> controls_;
    FrameStats stats_;
    // Declared after the window, so it stops before the window's GL context goes.
    PresentThread presenter_;
    int presentedWidth_ = 0;
    int presentedHeight_ = 0;
    RenderHook hook_;
    bool imguiReady_ = false;
    bool capture_ = false;  // read the picture back at the end of this frame
    std::string captureError_;
    bool captured_ = false;
    bool inBackground_ = false;
};

}  // namespace desktop
