#pragma once
// Draws the world each frame: it walks the active scene objects (mesh renderers, sprite renderers, particle
// systems, cameras), builds one FrameCommands and hands it, validated, to the backend. Per frame: every
// camera with a target texture (reflections), then the main camera with the render features at their
// points, then the UI's draw list at full resolution, all into the frame texture; in a window the frame
// texture is then copied to the screen, or, where the screen's format allows, the passes after the last one
// that samples the frame texture draw straight into the screen instead (no copy). Game code never calls it;
// the app does, after the frame's update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
class World;
}

namespace engine::render {

namespace ui {
struct UiDrawData;
}

class Renderer {
public:
    explicit Renderer(RenderBackend& backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend& backend();

    // A render feature of the main camera's renderer; features run in the order added. Create() is called here.
    ScriptableRendererFeature& AddFeature(std::unique_ptr<ScriptableRendererFeature> feature);
    const std::vector<std::unique_ptr<ScriptableRendererFeature>>& features() const;
    template <class T>
    T* FindFeature() const {
        for (auto& f : features())
            if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }

    // Where the UI's draw list comes from each frame (null: no UI).
    using UiSource = std::function<const ui::UiDrawData*(World& world, int width, int height)>;
    void SetUiSource(UiSource source);

    // The share of the frame's width and height the main camera draws at (0.1 to 1; 1 at start): below 1 the
    // scene and its effects are drawn smaller and stretched over the frame, the UI stays at full size.
    void SetRenderScale(float scale);
    float renderScale() const;

    // One frame of the world at the given size in pixels; with `present` the frame reaches the screen (drawn
    // there straight when it can be, see frameOnScreen()).
    void Render(World& world, int width, int height, bool present);
    // Presented frames stay in the frame texture and are copied to the screen, as when something draws over
    // the screen after the frame (the developer panel) and the frame must be read without it.
    void KeepFrameTexture(bool keep);
    // Each frame into the other of two frame textures, so that the last one can be shown (read by another
    // context) while the next is drawn. frameTexture() and ReadFrame then answer for the last frame drawn.
    void AlternateFrameTextures(bool alternate);
    // The last frame was finished straight in the screen (the frame texture does not hold it); ReadFrame then
    // reads the screen, which holds the frame until it is swapped.
    bool frameOnScreen() const;

    // The pixels of the last frame, RGBA8, top row first (the UI included).
    bool ReadFrame(int& width, int& height, std::vector<std::uint8_t>& rgba);
    // The pixels of a scene render texture as its camera last drew it, RGBA8, top row first; false when it
    // has not been drawn.
    bool ReadTexture(const std::shared_ptr<RenderTexture>& texture, int& width, int& height, std::vector<std::uint8_t>& rgba);
    const FrameCommands& lastFrame() const;
    // What the validator and the device reported for the last frame (empty when it was sound).
    const std::vector<std::string>& lastErrors() const;
    // The texture holding the last frame drawn (unless it went straight into the screen).
    TextureHandle frameTexture() const;
    // The GPU texture of a scene render texture, made on first use.
    TextureHandle TextureFor(const std::shared_ptr<RenderTexture>& texture);
    std::size_t particleCount() const;

    // What the command buffers of the last frame did, in order, with textures by name ("CameraTarget", a
    // temporary's or global's name, or "RenderTexture"): for tests of the render features.
    struct TraceEntry {
        enum class Kind { Blit, SetGlobalTexture, SetGlobalFloat } kind;
        std::string buffer;
        std::string source, dest;  // SetGlobalTexture: source = the texture, dest = the global's name
        std::string shader;        // Blit: the shader drawn with
        float value = 0.f;         // SetGlobalFloat
        int width = 0, height = 0; // Blit: the size of the destination
    };
    const std::vector<TraceEntry>& lastTrace() const;

    // The render context's way in: runs a command buffer at the current point of the frame.
    void RunCommandBuffer(const CommandBuffer& buffer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
