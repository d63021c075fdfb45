/*
 * Turns one SDL event at a time into calls on the engine's input and application state. The event
 * type picks the branch. Mouse, wheel and finger positions all pass through ToScreen first, so
 * they reach the input in the same coordinates whatever the display's scale. A key press can
 * travel two ways, as an edit key for text fields and as a key state, and typed characters come
 * separately as text. Nothing is stored here except dropped file paths, which are queued on
 * PlayDriver.
 */
#include "app/WindowInput.h"

#include <SDL.h>

#include "app/PlayDriver.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace {

// Window coordinates (points, y down) to screen pixels of the drawable (y up).
engine::Vector2 ToScreen(SDL_Window* window, float x, float y) {
    // The sizes start at 1 so that they hold usable values even if a query leaves them unwritten.
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // Without a drawable size the window size stands in, which makes both factors 1.
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    // Pixels per point: a window 600 points wide with a drawable of 1200 pixels gives 2, so x =
    // 150 becomes 300. A zero width or height takes the factor 1 instead of dividing by zero.
    const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.f;
    const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.f;
    return engine::Input::FromWindow(x * sx, y * sy);
}

}  // namespace

// Pass each event once, because a drop event's path is freed here. The window is needed only for
// events with a position; key and text events never touch it.
void FeedWindowEvent(const SDL_Event& e, SDL_Window* window) {
    using engine::Input;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            // Left is 0 and right is 1; the middle and any side buttons share 2.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                   ToScreen(window, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its amounts with the opposite sign, so y = 1 is fed as -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            int x = 0, y = 0;
            // The place of the scroll is the pointer's current position, asked from SDL.
            SDL_GetMouseState(&x, &y);
            Input::FeedMouseWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)},
                                  ToScreen(window, static_cast<float>(x), static_cast<float>(y)));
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
            // Finger positions are fractions of the window, so they become points before ToScreen
            // makes them pixels: 0.5 across 600 points is 300.
            SDL_GetWindowSize(window, &w, &h);
            const auto phase = e.type == SDL_FINGERDOWN   ? engine::PointerPhase::Down
                               : e.type == SDL_FINGERUP   ? engine::PointerPhase::Up
                                                          : engine::PointerPhase::Move;
            // The remainder brings SDL's 64-bit id into int range, 1234567 becoming 567, and stays
            // the same for a finger from Down to Up.
            Input::FeedPointer(static_cast<int>(e.tfinger.fingerId % 1000), phase,
                               ToScreen(window, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Text fields take every press of an edit key, repeats included.
            if (down) {
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE: Input::FeedEditKey(engine::EditKey::Backspace); break;
                    case SDLK_DELETE: Input::FeedEditKey(engine::EditKey::Delete); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: Input::FeedEditKey(engine::EditKey::Enter); break;
                    case SDLK_LEFT: Input::FeedEditKey(engine::EditKey::Left); break;
                    case SDLK_RIGHT: Input::FeedEditKey(engine::EditKey::Right); break;
                    case SDLK_HOME: Input::FeedEditKey(engine::EditKey::Home); break;
                    case SDLK_END: Input::FeedEditKey(engine::EditKey::End); break;
                    default: break;
                }
            }
            // This must come after the edit keys, which want repeats; the key states below see
            // only the first press and the release.
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                // The Android back button acts as Escape.
                case SDLK_AC_BACK: Input::FeedKey(engine::KeyCode::Escape, down); break;
                case SDLK_SPACE: Input::FeedKey(engine::KeyCode::Space, down); break;
                case SDLK_RETURN: Input::FeedKey(engine::KeyCode::Return, down); break;
                case SDLK_BACKSPACE: Input::FeedKey(engine::KeyCode::Backspace, down); break;
                case SDLK_DELETE: Input::FeedKey(engine::KeyCode::Delete, down); break;
                case SDLK_LEFT: Input::FeedKey(engine::KeyCode::LeftArrow, down); break;
                case SDLK_RIGHT: Input::FeedKey(engine::KeyCode::RightArrow, down); break;
                case SDLK_HOME: Input::FeedKey(engine::KeyCode::Home, down); break;
                case SDLK_END: Input::FeedKey(engine::KeyCode::End, down); break;
                case SDLK_LSHIFT: Input::FeedKey(engine::KeyCode::LeftShift, down); break;
                case SDLK_LALT: Input::FeedKey(engine::KeyCode::LeftAlt, down); break;
                case SDLK_b: Input::FeedKey(engine::KeyCode::B, down); break;
                default: break;
            }
            break;
        }
        case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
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
                    // A release made while another window has the focus may never arrive here, so
                    // running input is cancelled first.
                    Input::CancelAll();
                    engine::Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine::Application::SetFocused(true); break;
                case SDL_WINDOWEVENT_MINIMIZED: engine::Application::SetPaused(true); break;
                // SDL also sends this when a maximised window returns to its normal size, so it
                // can come without a pause before it.
                case SDL_WINDOWEVENT_RESTORED: engine::Application::SetPaused(false); break;
                default: break;
            }
            break;
        default: break;
    }
}
