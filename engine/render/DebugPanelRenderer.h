#pragma once
// Draws a developer panel's Dear ImGui draw data with GL over the finished frame (after the UI pass, before
// the swap). Only developer builds carry it; it needs a current GL 3.3 context.
#if defined(TUNEWAY_DEVELOPER)
#include <memory>
#include <string>

struct ImDrawData;
struct ImGuiContext;

namespace engine::render {

class DebugPanelRenderer {
public:
    // Serves the given ImGui context, which must outlive it. Null with the reason when the GL context can't
    // serve it.
    static std::unique_ptr<DebugPanelRenderer> Create(ImGuiContext* context, std::string& error);
    ~DebugPanelRenderer();
    DebugPanelRenderer(const DebugPanelRenderer&) = delete;
    DebugPanelRenderer& operator=(const DebugPanelRenderer&) = delete;

    // Before the context's frame: makes the font texture on first use.
    void NewFrame();
    // Draws into the given framebuffer (0: the screen) and leaves the GL state as it found it. The GL errors
    // raised meanwhile, empty when there were none.
    std::string Render(ImDrawData* data, unsigned framebuffer = 0);

private:
    explicit DebugPanelRenderer(ImGuiContext* context) : context_(context) {}
    ImGuiContext* context_;
};

}  // namespace engine::render

#endif
