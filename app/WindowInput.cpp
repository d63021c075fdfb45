#include "app/WindowInput.h"

#include <SDL.h>

#include "app/PlayDriver.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace {

// Window coordinates (points, y down) to screen pixels of the drawable (y up).
engine::Vector2 ToScreen(SDL_Window* window, float x, float y) {
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.f;
    const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.f;
    return engine::Input::FromWindow(x * sx, y * sy);
}

}  // namespace

void FeedWindowEvent(const SDL_Event& e, SDL_Window* window) {
    using engine::Input;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                   ToScreen(window, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedMouseMove(ToScreen(window, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            const auto phase = e.type == SDL_FINGERDOWN   ? engine::PointerPhase::Down
                               : e.type == SDL_FINGERUP   ? engine::PointerPhase::Up
                                                          : engine::PointerPhase::Move;
            Input::FeedPointer(static_cast<int>(e.tfinger.fingerId % 1000), phase,
                               ToScreen(window, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: Input::FeedKey(engine::KeyCode::Escape, down); break;
                case SDLK_SPACE: Input::FeedKey(engine::KeyCode::Space, down); break;
                case SDLK_RETURN: Input::FeedKey(engine::KeyCode::Return, down); break;
                case SDLK_BACKSPACE: Input::FeedKey(engine::KeyCode::Backspace, down); break;
                default: break;
            }
            break;
        }
        case SDL_DROPFILE:
            // A file dropped on the window becomes an own song at the next lobby.
            if (e.drop.file) {
                PlayDriver::droppedFiles.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            // Focus and minimising are the application's focus and pause, as a phone reports them.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Input::CancelAll();
                    engine::Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine::Application::SetFocused(true); break;
                case SDL_WINDOWEVENT_MINIMIZED: engine::Application::SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED: engine::Application::SetPaused(false); break;
                default: break;
            }
            break;
        default: break;
    }
}
