#pragma once
// The developer panel in a window: F12 opens and closes it; while it is open, the pointer's presses over it
// (and everything of such a press until its release) go to it and not to the game; it is drawn over the
// finished frame, before the swap. Only developer builds have it, and only in a window.
#if defined(TUNEWAY_DEVELOPER)
#include <memory>

union SDL_Event;
struct SDL_Window;
class DeveloperPanel;

namespace engine {
class World;
namespace render {
class DebugPanelRenderer;
}
}  // namespace engine

// Hands a window event to the panel: F12 opens and closes it, the mouse and touches (as its left button) are
// the pointer. True when the event was the panel's; the game must not see it.
bool RouteToDeveloperPanel(DeveloperPanel& panel, const SDL_Event& event, SDL_Window* window);

class DeveloperPanelHost {
public:
    // Needs the window's GL context current. Null (logged) when the panel's renderer can't start: the game
    // then runs without it.
    static std::unique_ptr<DeveloperPanelHost> Create(SDL_Window* window);
    ~DeveloperPanelHost();

    // True when the event was the panel's; the game must not see it.
    bool HandleEvent(const SDL_Event& event) { return RouteToDeveloperPanel(*panel_, event, window_); }
    // After the frame reached the screen, before the swap.
    void Draw(engine::World& world, unsigned framebuffer = 0);
    // Draw() draws over the frame on the screen, or into the given framebuffer.
    bool open() const;

private:
    DeveloperPanelHost() = default;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<DeveloperPanel> panel_;
    std::unique_ptr<engine::render::DebugPanelRenderer> renderer_;
    bool errorLogged_ = false;
};

#endif
