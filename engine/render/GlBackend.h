#pragma once
// The OpenGL 3.3 core backend (through libepoxy). It needs a current context, from a window or from the
// surfaceless EGL context; the same code draws in both. The screen is the context's default framebuffer
// (a window's; an offscreen context has none, so its renderer draws only into render textures).
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine::render {

class GlBackend final : public RenderBackend {
public:
    // Fails (null, with the reason) when the context lacks GL 3.3.
    static std::unique_ptr<GlBackend> Create(std::string& error);
    ~GlBackend() override;

    const char* name() const override { return "gl"; }

    TextureHandle CreateTexture(const TextureDesc& desc, const void* rgba = nullptr) override;
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* rgba) override;
    void DestroyTexture(TextureHandle texture) override;
    const TextureDesc* Describe(TextureHandle texture) const override;

    BufferHandle CreateBuffer(const BufferDesc& desc, const void* data = nullptr) override;
    bool UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) override;
    void DestroyBuffer(BufferHandle buffer) override;
    bool IsAlive(BufferHandle buffer) const override;

    PipelineHandle CreatePipeline(const PipelineDesc& desc) override;
    void DestroyPipeline(PipelineHandle pipeline) override;
    bool IsAlive(PipelineHandle pipeline) const override;

    void Execute(const FrameCommands& frame) override;
    bool ReadPixels(TextureHandle target, int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    bool ScreenMatchesRenderTargets() override;
    std::string TakeErrors() override;

    // Waits until the GPU has finished the commands given so far (benchmarks end each frame with it).
    void Finish();
    // Hands the queued commands to the device now (a software renderer then draws them on its threads).
    void Flush();
    // The GL name of a texture, for another context sharing this one's objects (0: no such texture).
    unsigned NativeTexture(TextureHandle texture) const;
    // The framebuffer of a render texture, bound, for drawing into it with GL directly (0: none).
    unsigned BindNativeFramebuffer(TextureHandle texture);
    // Copies a render texture's pixels into another one of the same size.
    bool CopyTexture(TextureHandle from, TextureHandle to);
    // The renderer and version strings of the context.
    std::string DeviceName() const;

private:
    GlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
