#include "app/RenderSetup.h"

#include "app/DeveloperPanelHost.h"
#include "app/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImageFile.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/VisualEffects.h"
#include "engine/render/WindowPresenter.h"
#include "engine/render/features/DefaultRenderFeatures.h"
#include "engine/render/ui/UiDrawListBuilder.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"
#include "engine/video/VideoPlayer.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/TextureAndScreenUtility.h"
#include "meta/services/GifManager.h"
#include "meta/settings/SettingController.h"
#include "platform/gif/GifRecorder.h"
#include "platform/userreport/UserReportingClient.h"

using namespace engine::render;

struct RenderSetup::Impl : IRenderScaleTarget {
    RenderSettings settings;
    bool sdlVideo = false;
    std::unique_ptr<SdlGlWindow> window;
    std::unique_ptr<EglOffscreenContext> offscreen;
    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<Renderer> renderer;
    ui::UiDrawListBuilder uiBuilder;
    std::function<float()> playTime;
#if defined(TUNEWAY_DEVELOPER)
    std::unique_ptr<DeveloperPanelHost> panel;
#endif
    GlBackend* gl = nullptr;
    // Shows the window's frames from a thread of its own; without it (a driver that can't share a second
    // context) the game's thread swaps, before drawing the next frame.
    std::unique_ptr<WindowPresenter> presenter;
    int shownW = 0, shownH = 0;  // the size of the last frame handed to the presenter
    TextureHandle panelFrame;    // the frame with the developer panel over it
    bool framePending = false;  // drawn into the window's back buffer, not yet swapped
    std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();

    // Swaps the frame drawn last time onto the screen, keeping to about 60 a second without vsync.
    void PresentPending() {
        if (!framePending) return;
        framePending = false;
        window->Present();
        if (settings.paceFrames && SDL_GL_GetSwapInterval() == 0) {
            auto due = lastPresent + std::chrono::microseconds(16667);
            if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
        }
        lastPresent = std::chrono::steady_clock::now();
    }

    // The graphics-level setting's target: the frame's height and the scene's render scale.
    int ScreenHeightPixels() const override {
        int w = 0, h = 0;
        ScreenSize(w, h);
        return h;
    }
    void SetRenderScale(float scale) override {
        if (renderer) renderer->SetRenderScale(scale);
    }

    ~Impl() override {
        SettingController::SetRenderScaleTarget(nullptr);
        presenter.reset();  // before the textures it shows go
#if defined(TUNEWAY_DEVELOPER)
        panel.reset();
#endif
        ZelkorGames::TextureAndScreenUtility::SetScreenReader(nullptr);
        platform::GifRecorder::SetFrameSource(nullptr);
        platform::userreport::UserReporting::SetFrameSource(nullptr);
        VisualEffects::SetLevelSource(nullptr);
        // The renderer frees its GPU objects while the context still lives.
        if (panelFrame) backend->DestroyTexture(panelFrame);
        renderer.reset();
        backend.reset();
        window.reset();
        offscreen.reset();
        if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void ScreenSize(int& w, int& h) const {
        if (window)
            window->ScreenSize(w, h);
        else if (offscreen)
            offscreen->ScreenSize(w, h);
        else {
            w = engine::ui::Screen::width();
            h = engine::ui::Screen::height();
        }
    }

    bool headless() const { return settings.mode == RenderSettings::Mode::Headless; }

    // Hands the frame just drawn to the presenter (in developer builds with the open panel drawn over a copy
    // of it: screenshots and clips read the frame without the panel).
    void ShowFrame([[maybe_unused]] engine::World& world, int w, int h) {
        TextureHandle frame = renderer->frameTexture();
#if defined(TUNEWAY_DEVELOPER)
        if (panel && panel->open()) {
            presenter->WaitUntilShown();  // the copy shown last is drawn into again
            const TextureDesc* d = panelFrame ? backend->Describe(panelFrame) : nullptr;
            if (!d || d->width != w || d->height != h) {
                backend->DestroyTexture(panelFrame);
                panelFrame = backend->CreateTexture({w, h, Filter::Linear, Wrap::Clamp, true, "panel frame"});
            }
            if (gl->CopyTexture(frame, panelFrame)) {
                panel->Draw(world, gl->BindNativeFramebuffer(panelFrame));
                frame = panelFrame;
            }
        }
#endif
        presenter->Show(gl->NativeTexture(frame), w, h);
        shownW = w;
        shownH = h;
    }

    // The last frame, top row first. Headless runs draw nothing (nobody would see it), so their frame reads
    // as the blank one the null device would have held.
    bool ReadFrame(int& w, int& h, std::vector<std::uint8_t>& rgba) {
        if (!headless()) return renderer->ReadFrame(w, h, rgba);
        w = engine::ui::Screen::width();
        h = engine::ui::Screen::height();
        if (w <= 0 || h <= 0) return false;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        return true;
    }

    // A region of the last frame (from its bottom-left corner) into a texture of the region's size.
    void ReadScreen(ZelkorGames::RectInt region, engine::ui::Texture2D& into) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (!ReadFrame(w, h, rgba)) return;
        for (int ry = 0; ry < region.height && ry < into.height(); ++ry) {
            const int sy = region.y + ry;
            if (sy < 0 || sy >= h) continue;
            const std::uint8_t* row = &rgba[static_cast<std::size_t>(h - 1 - sy) * w * 4];
            for (int rx = 0; rx < region.width && rx < into.width(); ++rx) {
                const int sx = region.x + rx;
                if (sx < 0 || sx >= w) continue;
                const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                into.SetPixel(rx, ry, {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f});
            }
        }
    }
};

RenderSetup::RenderSetup() : impl_(std::make_unique<Impl>()) {}
RenderSetup::~RenderSetup() = default;

std::unique_ptr<RenderSetup> RenderSetup::Open(const RenderSettings& settings, std::string& error) {
    std::unique_ptr<RenderSetup> setup(new RenderSetup());
    Impl& s = *setup->impl_;
    s.settings = settings;
    switch (settings.mode) {
        case RenderSettings::Mode::Window: {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                error = std::string("no window: SDL video did not start (") + SDL_GetError() + "); try --headless or --offscreen";
                return nullptr;
            }
            s.sdlVideo = true;
            s.window = SdlGlWindow::Create("tuneway", settings.width, settings.height, error);
            if (!s.window) {
                error += " (install libgl1-mesa-dri for Mesa's OpenGL, or run with --headless or --offscreen)";
                return nullptr;
            }
            break;
        }
        case RenderSettings::Mode::Offscreen:
            s.offscreen = EglOffscreenContext::Create(settings.width, settings.height, error);
            if (!s.offscreen) return nullptr;
            break;
        case RenderSettings::Mode::Headless: break;
    }
    // With no renderer nobody sees a picture: lesson clips are indexed, not decoded, and meshes aren't written.
    const bool drawn = settings.mode != RenderSettings::Mode::Headless;
    engine::video::VideoPlayer::SetPicturesSeen(drawn);
    engine::Mesh::SetPicturesDrawn(drawn);
    if (settings.mode == RenderSettings::Mode::Headless) {
        s.backend = std::make_unique<NullBackend>(NullBackend::Frames::Discard);
    } else {
        auto gl = GlBackend::Create(error);
        if (!gl) {
            error = "no usable OpenGL: " + error;
            return nullptr;
        }
        engine::Log::Info("Renderer: OpenGL on " + gl->DeviceName());
        s.gl = gl.get();
        s.backend = std::move(gl);
#if defined(TUNEWAY_DEVELOPER)
        if (s.window) s.panel = DeveloperPanelHost::Create(s.window->window());
#endif
        int w = 0, h = 0;
        s.ScreenSize(w, h);
        engine::ui::Screen::SetResolution(w, h);
    }
    s.renderer = std::make_unique<Renderer>(*s.backend);
    AddDefaultRenderFeatures(*s.renderer);
    if (s.window) {
        std::string why = "turned off";
        if (settings.presentOnOwnThread)
            s.presenter = WindowPresenter::Start(s.window->window(), s.window->context(), settings.paceFrames, why);
        if (s.presenter) {
            s.renderer->AlternateFrameTextures(true);
            engine::Log::Info("Renderer: frames are shown in the window from a thread of their own while the next is drawn");
        } else {
            engine::Log::Info("Renderer: frames are shown by the game's thread (" + why + ")");
            engine::Log::Info(s.gl->ScreenMatchesRenderTargets()
                                  ? "Renderer: frames are drawn straight into the window unless something samples them"
                                  : "Renderer: frames are copied into the window (its buffer is not of the render targets' format)");
        }
    }
    s.renderer->SetUiSource([&s](engine::World& world, int w, int h) { return &s.uiBuilder.Build(world, w, h); });
    VisualEffects::SetLevelSource([] { return SettingController::GetSetting(IntSetting::VFXInt); });
    SettingController::SetRenderScaleTarget(&s);
    // The null renderer's frames are blank: headless runs record no clips.
    if (settings.mode != RenderSettings::Mode::Headless)
        platform::GifRecorder::SetFrameSource([&s](int& w, int& h, std::vector<std::uint8_t>& rgba) {
            // The clip's own camera when the scene has one, else the frame as shown.
            auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
            auto* gif = app ? app->GetSceneLifeCycle<GifManager>() : nullptr;
            engine::Camera* cam = gif ? gif->camera : nullptr;
            if (cam && cam->isActiveAndEnabled() && cam->targetTexture)
                return s.renderer->ReadTexture(cam->targetTexture, w, h, rgba);
            return s.renderer->ReadFrame(w, h, rgba);
        });
    ZelkorGames::TextureAndScreenUtility::SetScreenReader(
        [&s](ZelkorGames::RectInt region, engine::ui::Texture2D& into) { s.ReadScreen(region, into); });
    platform::userreport::UserReporting::SetFrameSource(
        [&s](int& w, int& h, std::vector<std::uint8_t>& rgba) { return s.ReadFrame(w, h, rgba); });
    // Until the play clock is handed in: the frame clock's time since start (steps of --fixed-dt add up exactly).
    s.playTime = [] { return static_cast<float>(engine::Time::time()); };
    return setup;
}

void RenderSetup::SetPlayTimeSource(std::function<float()> source) {
    if (source) impl_->playTime = std::move(source);
}

bool RenderSetup::RenderFrame(engine::World& world) {
    Impl& s = *impl_;
    int w = 0, h = 0;
    s.ScreenSize(w, h);
    if (w <= 0 || h <= 0) return true;  // a minimised window
    if (s.headless()) return true;      // nothing to see: no gathering, no UI draw list, no particles
    if (s.settings.mode != RenderSettings::Mode::Headless &&
        (w != engine::ui::Screen::width() || h != engine::ui::Screen::height()))
        engine::ui::Screen::SetResolution(w, h);
    if (s.presenter) {
        // At a new size the frame textures are made anew: none may still be on its way to the screen.
        if (w != s.shownW || h != s.shownH)
            s.presenter->WaitUntilShown();
        else
            s.presenter->WaitForTurn();
    } else if (s.window) {
        // The window shows the frame drawn last time, swapped in just before this one is drawn: the software
        // renderer draws a frame on its threads while the game updates the next, where a swap straight after
        // drawing would wait for every pixel with the game standing still.
        s.PresentPending();
    }
#if defined(TUNEWAY_DEVELOPER)
    // The panel draws over the frame on the screen; screenshots and clips read the frame without it.
    s.renderer->KeepFrameTexture(s.panel && s.panel->open());
#endif
    s.renderer->Render(world, w, h, s.window && !s.presenter);
    if (s.presenter) {
        s.ShowFrame(world, w, h);
    } else if (s.window) {
#if defined(TUNEWAY_DEVELOPER)
        if (s.panel) s.panel->Draw(world);
#endif
        s.framePending = true;
    }
    if (s.gl) s.gl->Flush();
    if (s.settings.screenshotAt && s.playTime() >= *s.settings.screenshotAt) {
        int fw = 0, fh = 0;
        std::vector<std::uint8_t> rgba;
        if (s.renderer->ReadFrame(fw, fh, rgba) && WritePng(s.settings.screenshotFile, fw, fh, rgba)) {
            engine::Log::Info("Screenshot of play time " + std::to_string(s.playTime()) + " s written to " +
                              s.settings.screenshotFile);
        } else {
            engine::Log::Error("Could not write the screenshot " + s.settings.screenshotFile);
            exitCode_ = 1;
        }
        s.settings.screenshotAt.reset();
        return false;
    }
    return true;
}

bool RenderSetup::ReadFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    return impl_->renderer && impl_->renderer->ReadFrame(width, height, rgba);
}

void RenderSetup::WaitForDevice() {
    if (impl_->gl) impl_->gl->Finish();
}

float RenderSetup::renderScale() const { return impl_->renderer ? impl_->renderer->renderScale() : 1.f; }

void RenderSetup::Finish() {
    Impl& s = *impl_;
    if (!s.settings.screenshotAt) return;
    engine::Log::Error("No screenshot: the run ended at play time " + std::to_string(s.playTime()) +
                       " s, before " + std::to_string(*s.settings.screenshotAt) + " s");
    exitCode_ = 1;
}

bool RenderSetup::PumpEvents() {
    Impl& s = *impl_;
    if (!s.window) return true;
    SDL_Event e;
    const Uint32 windowId = SDL_GetWindowID(s.window->window());
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            // The presenter's hidden window is not the game's; with it open, closing the game's window is no
            // longer SDL's last window closing, so it quits here.
            if (e.window.windowID != windowId) continue;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) s.window->ToggleFullscreen();
#if defined(TUNEWAY_DEVELOPER)
        if (s.panel && s.panel->HandleEvent(e)) continue;
#endif
        FeedWindowEvent(e, s.window->window());
    }
    return true;
}
