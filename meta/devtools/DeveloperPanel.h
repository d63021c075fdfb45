#pragma once
// The in-game developer panel (Dear ImGui): the developer options' actions by category and the test scenes,
// drawn over the game's frame. It holds its own ImGui context; the window's loop feeds it the pointer, builds
// one frame of it after the game's and hands the draw data to the GL. Pressed entries run after the panel's
// frame is built, on the main thread. Built only with the developer switch.
#if defined(TUNEWAY_DEVELOPER)
#include <cfloat>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ImDrawData;
struct ImGuiContext;

namespace engine {
class World;
}

class DeveloperPanel {
public:
    DeveloperPanel();
    ~DeveloperPanel();
    DeveloperPanel(const DeveloperPanel&) = delete;
    DeveloperPanel& operator=(const DeveloperPanel&) = delete;

    ImGuiContext* context() const { return context_; }

    bool isOpen() const { return open_; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!open_); }

    // The pointer in window points from the top-left. Each answers whether the panel takes the event, so
    // that the game does not see it: a press over one of the panel's windows, and everything of the pointer
    // until that press is released. The panel sees every move, for hovering.
    bool FeedPointerMove(float x, float y);
    bool FeedPointerButton(int button, bool down, float x, float y);
    bool FeedWheel(float x, float y, float amount);
    // The window lost the pointer (its focus went): presses held on the panel end without a click.
    void CancelPointer();
    // One of the panel's windows lay under the point in its last frame.
    bool Covers(float x, float y) const;
    bool HoldsPointer() const { return heldButtons_ != 0; }

    // One frame of the panel at the window's size in points (the framebuffer is `scale` times that); the
    // draw data to render, null while the panel is closed. Then runs what was pressed in it.
    ImDrawData* Frame(engine::World& world, float width, float height, float scale, float dt);

    // Where a button of the last frame lay, by its label (an action's name, a test scene's name, "Close"):
    // {x, y, width, height} in points.
    struct Rect {
        float x, y, width, height;
    };
    std::optional<Rect> ItemRect(const std::string& label) const;

private:
    void BuildOptions(engine::World& world);
    void BuildTestScene(engine::World& world, const std::string& name, int slot);
    void Button(const char* label, std::function<void()> action);

    ImGuiContext* context_ = nullptr;
    bool open_ = false;
    // Buttons pressed through the panel and still down.
    unsigned heldButtons_ = 0;
    // Presses and releases not yet shown to a frame: ImGui reads the buttons' state once a frame, so each
    // frame takes at most one change of each button, and a click between two frames is never lost.
    struct ButtonChange {
        int button;
        bool down;
        float x, y;
    };
    std::deque<ButtonChange> changes_;
    float pointerX_ = -FLT_MAX, pointerY_ = -FLT_MAX;
    bool pointerMoved_ = false;
    std::vector<Rect> windows_;
    std::map<std::string, Rect> items_;
    std::vector<std::function<void()>> pressed_;
};

#endif
