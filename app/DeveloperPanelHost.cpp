/*
 * Connects the developer panel to the game's window: window events become its key, pointer and
 * wheel input, and it is drawn over the frame. RouteToDeveloperPanel needs only a panel and a
 * window, so input works without a host or a renderer. Create builds the panel before the
 * renderer, which needs the panel's context, and the destructor releases them in the reverse
 * order. Pointer positions and the panel's layout both use window units; the pixel density is
 * passed separately when drawing.
 */
#include "app/DeveloperPanelHost.h"
#if defined(TUNEWAY_DEVELOPER)

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/DebugPanelRenderer.h"
#include "meta/devtools/DeveloperPanel.h"

std::unique_ptr<DeveloperPanelHost> DeveloperPanelHost::Create(SDL_Window* window) {
    std::unique_ptr<DeveloperPanelHost> host(new DeveloperPanelHost());
    host->window_ = window;
    host->panel_ = std::make_unique<DeveloperPanel>();
    std::string error;
    host->renderer_ = engine::render::DebugPanelRenderer::Create(host->panel_->context(), error);
    if (!host->renderer_) {
        engine::Log::Warning("No developer panel: " + error);
        return nullptr;
    }
    engine::Log::Info("Developer panel: F12 opens and closes it");
    return host;
}

DeveloperPanelHost::~DeveloperPanelHost() {
    // The renderer belongs to the panel's ImGui context, which goes with the panel.
    renderer_.reset();
    panel_.reset();
}

bool RouteToDeveloperPanel(DeveloperPanel& panel, const SDL_Event& e, SDL_Window* window) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym != SDLK_F12) return false;
            // Key repeats are swallowed without toggling, or holding F12 would flicker the panel
            // open and closed.
            if (!e.key.repeat) panel.Toggle();
            return true;
        // The release is taken as well, so the game never sees half of an F12 press.
        case SDL_KEYUP: return e.key.keysym.sym == SDLK_F12;
        case SDL_MOUSEMOTION:
            // Touches come as finger events below; the mouse events SDL makes of them are left alone.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            return panel.FeedPointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // Left is 0 and right is 1; the middle button and any extra ones all arrive as 2.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            return panel.FeedPointerButton(button, e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                                           static_cast<float>(e.button.y));
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // The position comes from SDL's current mouse state, since the panel needs to know
            // what the wheel is over.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            return panel.FeedWheel(static_cast<float>(x), static_cast<float>(y), static_cast<float>(e.wheel.y));
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            // Finger positions are fractions of the window: 0.5 across a window 540 wide becomes
            // 270, the unit mouse events already use.
            const float x = e.tfinger.x * static_cast<float>(w), y = e.tfinger.y * static_cast<float>(h);
            if (e.type == SDL_FINGERMOTION) return panel.FeedPointerMove(x, y);
            // A touch on the panel works as its left button.
            return panel.FeedPointerButton(0, e.type == SDL_FINGERDOWN, x, y);
        }
        case SDL_WINDOWEVENT:
            // The game cancels its own touches then; the panel drops its press. Both see the event.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) panel.CancelPointer();
            return false;
        default: return false;
    }
}

bool DeveloperPanelHost::open() const { return panel_->isOpen(); }

void DeveloperPanelHost::Draw(engine::World& world, unsigned framebuffer) {
    if (!panel_->isOpen()) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // A window without an area has nothing to lay out, and the density below divides by its width.
    if (w <= 0 || h <= 0) return;
    renderer_->NewFrame();
    // The density is drawable pixels per window unit: 1080 pixels across a window 540 wide give 2.
    ImDrawData* data = panel_->Frame(world, static_cast<float>(w), static_cast<float>(h),
                                     pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.f,
                                     static_cast<float>(engine::Time::unscaledDeltaTime()));
    const std::string errors = renderer_->Render(data, framebuffer);
    // A renderer error is likely to return with each frame, so only the first is logged.
    if (!errors.empty() && !errorLogged_) {
        errorLogged_ = true;
        engine::Log::Error("Developer panel: " + errors);
    }
}

#endif
