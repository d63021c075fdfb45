/*
 * Answers resource calls from plain CPU memory, so code that drives a renderer can run and be
 * checked without a GPU. Created resources become records in handle pools, and later calls resolve
 * their handle there; a stale handle gives false, null or zero. Texture pixels are really stored,
 * but buffers keep only their sizes.
 */
#include "engine/render/NullBackend.h"

#include <cstring>

namespace engine::render {

TextureHandle NullBackend::CreateTexture(const TextureDesc& desc, const void* rgba) {
    Texture t;
    t.desc = desc;
    // A texture without a positive size still gets a handle, with no pixels behind it. Without
    // initial data the pixels are zero and no upload is counted.
    if (desc.width > 0 && desc.height > 0) {
        t.pixels.assign(static_cast<std::size_t>(desc.width) * desc.height * 4, 0);
        if (rgba) {
            std::memcpy(t.pixels.data(), rgba, t.pixels.size());
            t.uploads = 1;
        }
    }
    return textures_.Add(std::move(t));
}

bool NullBackend::UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* rgba) {
    Texture* t = textures_.Get(texture);
    // The rectangle must lie wholly inside the texture; it is refused, not clipped.
    if (!t || !rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->desc.width ||
        y + height > t->desc.height)
        return false;
    const auto* src = static_cast<const std::uint8_t*>(rgba);
    // Source rows are tightly packed. In a texture 4 wide, x = 2, y = 1 starts at byte (1 * 4 + 2)
    // * 4 = 24.
    for (int row = 0; row < height; ++row)
        std::memcpy(&t->pixels[(static_cast<std::size_t>(y + row) * t->desc.width + x) * 4],
                    src + static_cast<std::size_t>(row) * width * 4, static_cast<std::size_t>(width) * 4);
    ++t->uploads;
    return true;
}

// Points into the pool, so creating another texture may invalidate it.
const TextureDesc* NullBackend::Describe(TextureHandle texture) const {
    const Texture* t = textures_.Get(texture);
    return t ? &t->desc : nullptr;
}

BufferHandle NullBackend::CreateBuffer(const BufferDesc& desc, const void* /*data*/) {
    return buffers_.Add({desc, desc.size});
}

bool NullBackend::UpdateBuffer(BufferHandle buffer, const void* /*data*/, std::size_t size) {
    Buffer* b = buffers_.Get(buffer);
    if (!b) return false;
    // Only dynamic buffers may grow. The larger size then stays as the capacity, even if a later
    // update is smaller.
    if (size > b->desc.size && b->desc.usage != BufferUsage::Dynamic) return false;
    if (size > b->desc.size) b->desc.size = size;
    b->bytes = size;
    return true;
}

bool NullBackend::ReadPixels(TextureHandle target, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // An empty handle means the screen, sized as in the last Execute and 0 × 0 before the first.
    if (!target) {
        width = screenWidth_;
        height = screenHeight_;
        rgba.assign(static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4, 0);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }
    const Texture* t = textures_.Get(target);
    if (!t) return false;
    width = t->desc.width;
    height = t->desc.height;
    rgba.resize(t->pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Output row 0 comes from stored row height - 1.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &t->pixels[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    return true;
}

const std::vector<std::uint8_t>* NullBackend::TexturePixels(TextureHandle t) const {
    const Texture* tex = textures_.Get(t);
    return tex ? &tex->pixels : nullptr;
}

std::size_t NullBackend::bufferBytes(BufferHandle b) const {
    const Buffer* buf = buffers_.Get(b);
    return buf ? buf->bytes : 0;
}

int NullBackend::uploadCount(TextureHandle t) const {
    const Texture* tex = textures_.Get(t);
    return tex ? tex->uploads : 0;
}

}  // namespace engine::render
