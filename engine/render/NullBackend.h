#pragma once
// A backend without a GPU: resources are kept as descriptions (textures with CPU copies of what was
// uploaded), and Execute only keeps the frame when asked to. Tests keep frames and read `lastFrame()`; a
// backend that keeps none only counts them.
#include <unordered_map>

#include "engine/render/HandlePool.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

class NullBackend final : public RenderBackend {
public:
    enum class Frames { Keep, Discard };
    explicit NullBackend(Frames frames = Frames::Keep) : keepFrames_(frames == Frames::Keep) {}

    const char* name() const override { return "null"; }

    TextureHandle CreateTexture(const TextureDesc& desc, const void* rgba = nullptr) override;
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* rgba) override;
    void DestroyTexture(TextureHandle texture) override { textures_.Remove(texture); }
    const TextureDesc* Describe(TextureHandle texture) const override;

    BufferHandle CreateBuffer(const BufferDesc& desc, const void* data = nullptr) override;
    bool UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) override;
    void DestroyBuffer(BufferHandle buffer) override { buffers_.Remove(buffer); }
    bool IsAlive(BufferHandle buffer) const override { return buffers_.Contains(buffer); }

    PipelineHandle CreatePipeline(const PipelineDesc& desc) override { return pipelines_.Add(desc); }
    void DestroyPipeline(PipelineHandle pipeline) override { pipelines_.Remove(pipeline); }
    bool IsAlive(PipelineHandle pipeline) const override { return pipelines_.Contains(pipeline); }

    void Execute(const FrameCommands& frame) override {
        if (keepFrames_) last_ = frame;
        screenWidth_ = frame.screenWidth;
        screenHeight_ = frame.screenHeight;
        ++frames_;
    }
    // Reads back a texture's CPU copy (flipped to top row first); the screen reads as black.
    bool ReadPixels(TextureHandle target, int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    // Tests of a window's screen, which can stand in for a render texture: off unless set.
    void SetScreenMatchesRenderTargets(bool matches) { screenMatches_ = matches; }
    bool ScreenMatchesRenderTargets() override { return screenMatches_; }

    const FrameCommands& lastFrame() const { return last_; }
    int framesExecuted() const { return frames_; }
    const PipelineDesc* DescribePipeline(PipelineHandle p) const { return pipelines_.Get(p); }
    // The CPU copy of a texture (row 0 first), empty when nothing was uploaded.
    const std::vector<std::uint8_t>* TexturePixels(TextureHandle t) const;
    std::size_t bufferBytes(BufferHandle b) const;
    int uploadCount(TextureHandle t) const;
    std::size_t liveTextures() const { return textures_.size(); }

private:
    struct Texture {
        TextureDesc desc;
        std::vector<std::uint8_t> pixels;
        int uploads = 0;
    };
    struct Buffer {
        BufferDesc desc;
        std::size_t bytes = 0;
    };
    HandlePool<TextureHandle, Texture> textures_;
    HandlePool<BufferHandle, Buffer> buffers_;
    HandlePool<PipelineHandle, PipelineDesc> pipelines_;
    FrameCommands last_;
    int frames_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool keepFrames_;
    bool screenMatches_ = false;
};

}  // namespace engine::render
