#pragma once
// What a renderer needs of a device: resources by handle, the run of one FrameCommands, and reading pixels
// back. The GL backend draws; the null backend records (for headless runs and GPU-less tests).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/render/RenderTypes.h"

namespace engine::render {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;

    // `rgba`: width * height * 4 bytes, row 0 first (row 0 is sampled at v = 0); null leaves it undefined.
    virtual TextureHandle CreateTexture(const TextureDesc& desc, const void* rgba = nullptr) = 0;
    virtual bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* rgba) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    virtual const TextureDesc* Describe(TextureHandle texture) const = 0;

    virtual BufferHandle CreateBuffer(const BufferDesc& desc, const void* data = nullptr) = 0;
    // Replaces the buffer's content from its start; a dynamic buffer grows to hold it.
    virtual bool UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) = 0;
    virtual void DestroyBuffer(BufferHandle buffer) = 0;
    virtual bool IsAlive(BufferHandle buffer) const = 0;

    virtual PipelineHandle CreatePipeline(const PipelineDesc& desc) = 0;
    virtual void DestroyPipeline(PipelineHandle pipeline) = 0;
    virtual bool IsAlive(PipelineHandle pipeline) const = 0;

    // Runs the frame's passes in order. The caller has validated it.
    virtual void Execute(const FrameCommands& frame) = 0;

    // The pixels of a render texture (or, with no handle, of the screen): RGBA8, top row first. False when
    // it can't be read.
    virtual bool ReadPixels(TextureHandle target, int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;

    // Whether the screen can stand in for a render texture of its size: a colour buffer of 8 bits a channel and
    // a 24-bit depth buffer, so that what is drawn into it gives the very pixels the texture would hold.
    virtual bool ScreenMatchesRenderTargets() { return false; }

    // Errors the device reported since the last call (empty when none).
    virtual std::string TakeErrors() { return {}; }
};

}  // namespace engine::render
