// The window's frame loop.
#include "desktop/desktop_game.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "desktop/banner_strip.h"
#include "desktop/screenshot.h"
#include "desktop/scripted_presses.h"
#include "desktop/video_overlay.h"
#include "game/game_session.h"
#include "game/level_outcome.h"
#include "game/player_bot.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/data/json.h"
#include "platform/net/http_client.h"
#include "platform/core/screen.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/rewarded_ad.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace desktop {
namespace {

// A frame that took longer than this (a stall, a dragged window) still moves the game by no
// more than this, so nothing jumps.
constexpr double kLongestStep = 0.1;

// The texts a screenshot report names, so a check can find them in the picture.
const std::vector<std::string> kReportedTexts{"CounterTXT", "HeaderScore", "TotalCoins", "Count",
                                              "LevelNumber", "time", "TargetCount"};

}  // namespace

DesktopGame::DesktopGame(GameSession& session, const GameOptions& options) : session_(session), options_(options) {
    hook_.game = this;
}

DesktopGame::~DesktopGame() {
    presenter_.Stop();
    session_.engine().RemoveExternalSystem(hook_);
    if (imguiReady_) ImGui::DestroyContext();
    audio_.Close();
    // The window, and with it the GPU context, closes last, after the GPU objects of the passes.
}

bool DesktopGame::Open(std::string* error) {
    const bool bench = options_.benchFrames.has_value();
    if (!window_.Open("Featherfall", 1280, 720, !bench, error)) return false;
    if (bench) SDL_SetWindowResizable(window_.handle(), SDL_FALSE);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imguiReady_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Curves with fewer segments: the software renderers of test machines set up every triangle.
    ImGui::GetStyle().CircleTessellationMaxError = 0.6f;
    if (!ui_.LoadFonts(error)) return false;
    if (!imgui_.Init(error)) return false;
    if (!backdrop_.Init(error)) return false;
    if (!world_.Init(error)) return false;
    WarmUp();
    std::string soundError;
    if (!audio_.Open(&soundError)) engine::Debug::LogWarning("Playing without sound: " + soundError);
    clips_.Start(session_.SoundClips());
    controls_ = std::make_unique<Controls>(window_, options_.sensitivity, options_.autoplay || bench);
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string presentError;
    if (!PresentThread::SuitsRenderer(renderer)) {
        engine::Debug::Log("Presenting on the frame's thread: " + renderer + " draws as it is given commands");
    } else if (!presenter_.Start(window_.handle(), window_.context(), window_.vsync(), &presentError)) {
        engine::Debug::LogWarning("Presenting on the frame's thread: " + presentError);
    } else if (bench) {
        presenter_.RecordIntervals(static_cast<size_t>(*options_.benchFrames));
    }
    session_.engine().AddExternalSystem(hook_);
    return true;
}

void DesktopGame::WarmUp() {
    // The software renderer builds the code for each way of drawing the first time it is used:
    // done here, before the window shows anything, rather than in a level's first frames.
    const int width = window_.drawableWidth();
    const int height = window_.drawableHeight();
    glViewport(0, 0, width, height);
    backdrop_.WarmUp();
    world_.WarmUp(width, height);
    imgui_.WarmUp(width, height);
    glClearColor(0.09f, 0.11f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Drawn out and shown now, cleared: the first frames then neither draw it nor wait on the
    // textures it read, and the first showing, which sets up the copy to the screen, is done.
    window_.SwapBuffers();
    glFinish();
}

bool DesktopGame::EnterStartLevel(std::string* error) {
    if (options_.level) return session_.EnterLevel(*options_.level, error);
    if (!options_.benchFrames) return true;
    // The benchmark plays the level with the most birds to bring down, opening it in its own
    // fresh store by winning the levels before it.
    const auto& groups = session_.content().levels.groups;
    LevelChoice busiest;
    int most = -1;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t l = 0; l < groups[g].size() && l < 15; ++l) {
            int birds = 0;
            for (const auto& target : groups[g][l].targetBirds) birds += target.Count;
            if (birds > most) {
                most = birds;
                busiest = LevelChoice{static_cast<int>(g), static_cast<int>(l)};
            }
        }
    }
    if (!OpenLevelsBefore(busiest)) busiest = LevelChoice{0, 0};
    options_.level = busiest;
    return session_.EnterLevel(busiest, error);
}

void DesktopGame::WaitForNextFrame(double frameStart) {
    if (options_.benchFrames) return;
    const int target = session_.engine().targetFrameRate();
    // Vsync paces a display of the target's rate; otherwise the wait does.
    const double rate = target > 0 ? target : (window_.vsync() ? 0.0 : 60.0);
    if (rate <= 0.0) return;
    const double deadline = frameStart + 1.0 / rate;
    for (double now = Now(); now < deadline; now = Now()) {
        const double left = deadline - now;
        if (left > 0.002) {
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
}

// A replay's answers from the game server reach it at the same frame however slow the server or
// the machine is: the next frame waits until every exchange in flight has ended (each within its
// own connect and total limits).
void DesktopGame::FinishExchangesInFlight() {
    engine::HttpClient& client = session_.engine().System<engine::HttpClient>();
    while (client.inFlight() > 0) {
        client.WaitForActivity(5);
        client.Poll();
    }
}

int DesktopGame::Run() {
    engine::Engine& engine = session_.engine();
    const std::optional<unsigned long long> frameLimit = options_.benchFrames ? options_.benchFrames : options_.frames;
    // Frame times are kept only for a benchmark's figures: a long game would hold every frame's.
    if (options_.benchFrames) stats_.Reserve(static_cast<size_t>(*options_.benchFrames));
    if (options_.autoplay || options_.benchFrames) PlayerBot::Attach(engine, options_.skill);

    double last = Now();
    unsigned long long frames = 0;
    bool running = true;
    bool levelEntered = false;
    while (running) {
        const double frameStart = Now();
        if (!options_.presses.empty()) {
            PushScriptedPresses(options_.presses, frames, SDL_GetWindowID(window_.handle()), window_.pixelScale());
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!controls_->Handle(event)) running = false;
        }
        if (!running) break;
        // In the background nothing moves: no frame is stepped and the sound holds. A replay
        // or a benchmark keeps its frames whatever the window's state.
        const bool background = !frameLimit && controls_->inBackground();
        if (background != inBackground_) {
            inBackground_ = background;
            audio_.SetPaused(background);
            engine::Debug::Log(background ? "The game waits in the background" : "The game resumes");
        }
        if (background) {
            controls_->Update();  // lets go of the pointer
            SDL_WaitEventTimeout(nullptr, 100);
            last = Now();
            continue;
        }
        controls_->Update();
        engine::Screen::SetResolution(window_.drawableWidth(), window_.drawableHeight());
        capture_ = frameLimit && !options_.screenshot.empty() && frames + 1 == *frameLimit;
        double step = std::min(frameStart - last, kLongestStep);
        last = frameStart;
        // A run of a set number of frames is a replay: each frame is one step of 1/fps, so with
        // a seed it repeats exactly however fast the machine draws.
        if (options_.frames) {
            step = 1.0 / options_.fps;
            FinishExchangesInFlight();
        }
        engine.Step(step > 0.0 ? step : 1.0 / 60.0);
        PresentFrame(frameStart);
        ++frames;
        if (options_.benchFrames && frames > 1) stats_.Add(Now() - frameStart);

        // The menu's first frame has counted the run; a chosen level starts now.
        if (!levelEntered) {
            levelEntered = true;
            std::string error;
            if (!EnterStartLevel(&error)) {
                std::fprintf(stderr, "featherfall: %s\n", error.c_str());
                return GameSession::kExitBadArguments;
            }
        }
        if (engine.QuitRequested()) running = false;
        if (frameLimit && frames >= *frameLimit) running = false;
        if (options_.seconds && engine.time() >= *options_.seconds) running = false;
        WaitForNextFrame(frameStart);
    }

    if (!options_.screenshot.empty() && !captured_ && captureError_.empty()) {
        // The run ended otherwise than by its frame count: the picture of where it ended.
        capture_ = true;
        Render();
    }
    if (!options_.screenshot.empty() && !captured_) {
        std::fprintf(stderr, "featherfall: no screenshot: %s\n", captureError_.c_str());
        return GameSession::kExitCannotStart;
    }
    // What a player sees is the pace of the swaps; with the present thread, that is not when
    // the frame's thread let go of a frame.
    if (presenter_.running()) presenter_.WaitPresented();
    const FrameStats& shown = presenter_.running() ? presenter_.presentIntervals() : stats_;
    if (options_.benchFrames) {
        const LevelChoice level = options_.level.value_or(LevelChoice{});
        std::printf("bench %dx%d on %s, level %d:%d: %s, %zu objects and %zu birds drawn in the last frame with %zu world draw calls\n",
                    window_.drawableWidth(), window_.drawableHeight(),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), level.group, level.level,
                    shown.Summary().c_str(), world_.drawnObjects(), world_.drawnBirds(), world_.drawCalls());
    }
    return 0;
}

void DesktopGame::PresentFrame(double frameStart) {
    if (presenter_.running()) {
        presenter_.Hand(frameStart);
    } else {
        window_.SwapBuffers();
    }
}

void DesktopGame::Render() {
    const int width = window_.drawableWidth();
    const int height = window_.drawableHeight();
    engine::Engine& engine = session_.engine();
    // The frame's commands go to the back buffer while the last frame may still be swapped
    // from it; they are flushed only once it has been (PresentThread). A new size makes the
    // renderer put new buffers in place, so that waits for the swap first.
    const bool swapElsewhere = presenter_.running();
    if (swapElsewhere && (width != presentedWidth_ || height != presentedHeight_)) {
        presenter_.WaitPresented();
        presentedWidth_ = width;
        presentedHeight_ = height;
    }
    glViewport(0, 0, width, height);
    const engine::Camera* camera = engine::Camera::main();
    glClearColor(0.09f, 0.11f, 0.15f, 1.0f);
    glClearDepth(1.0);
    // A full-screen view paints every pixel itself. Nothing uses the stencil, but clearing it
    // with the depth lets the renderer fill whole words of the shared buffer instead of
    // keeping the stencil bits of every pixel.
    const bool fullView = camera && camera->rect.x <= 0.0f && camera->rect.y <= 0.0f && camera->rect.width >= 1.0f &&
                          camera->rect.height >= 1.0f;
    const GLbitfield depth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glClear(fullView ? depth : GL_COLOR_BUFFER_BIT | depth);

    const engine::Texture* picture = world_.Collect(engine.activeScene(), &engine.persistentScene());
    // What the UI will cover, and a dimming layer over the whole screen that the passes beneath
    // take in instead of being drawn over, when the drawn backdrop fills the screen.
    UiPass::Beneath beneath;
    ImVec2 crosshairCenter(0.0f, 0.0f);
    float crosshairSize = 0.0f;
    if (camera) {
        const engine::Rect view = camera->pixelRect();
        glViewport(static_cast<GLint>(view.x), static_cast<GLint>(view.y), static_cast<GLsizei>(view.width),
                   static_cast<GLsizei>(view.height));
        if (picture) {
            // A new picture's upload waits for the frame before, which reads the same texture, and
            // flushes what this frame has so far.
            if (swapElsewhere) presenter_.WaitPresented();
            backdrop_.DrawPicture(*picture, static_cast<int>(view.width), static_cast<int>(view.height));
        } else {
            beneath = ui_.Plan(ImVec2(static_cast<float>(width), static_cast<float>(height)), fullView);
            // What the UI's topmost opaque panel will cover, across the view from -1 to 1.
            glm::vec4 covered(0.0f);
            if (beneath.covered && view.width > 0.0f && view.height > 0.0f) {
                const ImVec2 a = beneath.coveredMin;
                const ImVec2 b = beneath.coveredMax;
                const float h = static_cast<float>(height);
                covered = glm::vec4((a.x - view.x) / view.width * 2.0f - 1.0f, (h - b.y - view.y) / view.height * 2.0f - 1.0f,
                                    (b.x - view.x) / view.width * 2.0f - 1.0f, (h - a.y - view.y) / view.height * 2.0f - 1.0f);
            }
            backdrop_.DrawScenery(camera->worldToCameraMatrix(), camera->projectionMatrix(), covered, beneath.shade);
        }
        // The backdrop fills every pixel, the frame's largest piece of work for a software
        // renderer: handed over now, it is drawn while the world and the UI are being put
        // together instead of after them. With the present thread, the whole frame is drawn
        // while the next one is put together instead.
        if (!swapElsewhere) glFlush();
        world_.Draw(*camera, static_cast<int>(view.width), static_cast<int>(view.height), beneath.shade);
        glViewport(0, 0, width, height);
        // Camera pixels count from the bottom; the UI's from the top.
        crosshairCenter = ImVec2(view.x + view.width * 0.5f, static_cast<float>(height) - (view.y + view.height * 0.5f));
        crosshairSize = std::max(14.0f, view.height * 0.028f);
    }

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = std::max(1e-4f, engine.unscaledDeltaTime());
    ImGui::NewFrame();
    const engine::Vector2 pointer = controls_->pointer();
    const bool inLevel = engine::SceneManager::ActiveSceneName() == "Main";
    ui_.Draw(*ImGui::GetBackgroundDrawList(), camera && inLevel, crosshairCenter, crosshairSize,
             controls_->captured() ? ImVec2(-1.0f, -1.0f) : ImVec2(pointer.x, pointer.y),
             static_cast<float>(engine.realtimeSinceStartup()));
    DrawAdvertisements(*ImGui::GetBackgroundDrawList(), ImVec2(pointer.x, pointer.y));
    ImGui::Render();
    imgui_.Render(*ImGui::GetDrawData(), width, height);
    audio_.Pump();

    if (capture_ && !captured_) {
        // Reading the picture flushes the frame.
        if (swapElsewhere) presenter_.WaitPresented();
        captured_ = WriteScreenshot(&captureError_);
        if (captured_) {
            // Where the picture's parts are, for whoever checks it.
            engine::Json report = engine::Json::object();
            report["screenshot"] = options_.screenshot;
            report["width"] = width;
            report["height"] = height;
            report["crosshair"] = {crosshairCenter.x, crosshairCenter.y};
            engine::Json birds = engine::Json::array();
            if (camera) {
                for (const WorldPass::BirdBox& box : world_.BirdBoxes(*camera, width, height)) {
                    birds.push_back({{"kind", box.kind}, {"box", {box.x, box.y, box.width, box.height}}});
                }
            }
            report["birds"] = birds;
            engine::Json texts = engine::Json::array();
            for (const UiPass::TextBox& box : UiPass::ShownTexts(kReportedTexts)) {
                texts.push_back({{"name", box.name}, {"text", box.text}, {"box", {box.x, box.y, box.width, box.height}}});
            }
            report["texts"] = texts;
            // The advertisements on screen, when any.
            auto boxOf = [](const PixelBox& b) { return engine::Json{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; };
            const float w = static_cast<float>(width);
            const float h = static_cast<float>(height);
            if (const engine::sdk::RewardedAd* video = VideoOverlay::Showing()) {
                report["video"] = {{"seconds", VideoOverlay::ShownSeconds(video->secondsLeft())},
                                   {"countdown", boxOf(VideoOverlay::Countdown(w, h))},
                                   {"close", boxOf(VideoOverlay::CloseButton(w, h))}};
            }
            if (const engine::sdk::BannerView* banner = BannerStrip::Shown()) {
                report["banner"] = {{"box", boxOf(BannerStrip::Area(*banner, w, h))}};
            }
            // The arrow to a target bird out of view, when it shows.
            if (engine::GameObject* arrow = engine::GameObject::Find("EdgeArrow")) {
                const engine::Rect box = engine::RectOf(*arrow).screenRect();
                const auto* image = arrow->GetComponent<engine::Image>();
                report["arrow"] = {{"sprite", image ? image->sprite.name : std::string()},
                                   {"box", {box.x, box.y, box.width, box.height}}};
            }
            std::printf("%s\n", report.dump().c_str());
            std::fflush(stdout);
        }
    }
}

void DesktopGame::DrawAdvertisements(ImDrawList& list, ImVec2 mouse) {
    const float width = static_cast<float>(window_.drawableWidth());
    const float height = static_cast<float>(window_.drawableHeight());
    // The banner sits over the scene; a playing video covers everything, the banner too.
    if (const engine::sdk::BannerView* banner = BannerStrip::Shown()) {
        BannerStrip::Draw(list, *banner, width, height, mouse, ui_.regularFont(), ui_.boldFont());
    }
    if (const engine::sdk::RewardedAd* video = VideoOverlay::Showing()) {
        VideoOverlay::Draw(list, *video, width, height, mouse, ui_.regularFont(), ui_.boldFont());
    }
}

bool DesktopGame::WriteScreenshot(std::string* error) {
    const int width = window_.drawableWidth();
    const int height = window_.drawableHeight();
    return WritePng(options_.screenshot, width, height, ReadFramebuffer(width, height), error);
}

}  // namespace desktop
