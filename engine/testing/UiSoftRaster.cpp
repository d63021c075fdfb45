/*
 * Rasterizes indexed triangles into a float image, command by command, each blended over what is
 * already there. A pixel's centre is tested against the three edges, and the same edge values then
 * serve as weights for texture coordinates and colours. Draw can be called repeatedly to add
 * layers, since the image is cleared only on construction. Values stay unrounded floats until At
 * packs them into bytes, and WritePng goes through At, so file and tests see the same pixels.
 */
#include "engine/testing/UiSoftRaster.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::testing {

using render::ui::UiDrawData;
using render::ui::UiTextureImage;
using render::ui::UiVertex;

UiSoftRaster::UiSoftRaster(int width, int height, std::uint32_t clear)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4) {
    // Channel c sits in bits 8c to 8c+7, so a clear value of 0xFF000000 means r, g and b of 0 and
    // an alpha of 1.
    for (std::size_t i = 0; i < px_.size(); i += 4)
        for (int c = 0; c < 4; ++c) px_[i + c] = ((clear >> (8 * c)) & 0xFF) / 255.f;
}

namespace {

struct Sample {
    float r, g, b, a;
};

// Blends the four texels around a point. Texel centres lie at half coordinates, hence the shift by
// 0.5: with width 4, u = 0.5 gives x = 1.5, an equal mix of columns 1 and 2. Clamping the indices
// repeats the border texels outside the image.
Sample Bilinear(const UiTextureImage& t, float u, float v) {
    float x = u * t.width - 0.5f, y = v * t.height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Sample out{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int sx = std::clamp(x0 + i, 0, t.width - 1), sy = std::clamp(y0 + j, 0, t.height - 1);
            const std::uint8_t* p = &(*t.rgba)[(static_cast<std::size_t>(sy) * t.width + sx) * 4];
            float w = (i ? fx : 1.f - fx) * (j ? fy : 1.f - fy);
            out.r += p[0] / 255.f * w, out.g += p[1] / 255.f * w, out.b += p[2] / 255.f * w, out.a += p[3] / 255.f * w;
        }
    return out;
}

float Channel(std::uint32_t rgba, int c) { return ((rgba >> (8 * c)) & 0xFF) / 255.f; }

// The edge function of a→b at p, computed from the edge's ends in a fixed order, so the two triangles that
// share an edge get exactly opposite values there and no pixel falls between them.
float Edge(const UiVertex& a, const UiVertex& b, float px, float py) {
    // Orders the ends by x, then y. Both directions of an edge then run the same arithmetic with
    // the same rounding and differ only in the final sign.
    const bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
    const UiVertex& p0 = swap ? b : a;
    const UiVertex& p1 = swap ? a : b;
    float e = (p1.x - p0.x) * (py - p0.y) - (p1.y - p0.y) * (px - p0.x);
    return swap ? -e : e;
}

// Inside, or on an edge that this triangle owns (exactly one of two neighbours owns a shared edge).
bool Covers(float e, const UiVertex& a, const UiVertex& b, float sign) {
    if (e > 0.f) return true;
    if (e < 0.f) return false;
    // The edge value is exactly zero here. Multiplying by sign makes both windings run the same
    // way round, so a shared edge points in opposite directions in its two triangles and just one
    // passes the test. Blending twice there would show as a seam in translucent shapes.
    float dx = (b.x - a.x) * sign, dy = (b.y - a.y) * sign;
    return dy < 0.f || (dy == 0.f && dx > 0.f);
}

}  // namespace

void UiSoftRaster::Draw(const UiDrawData& data) {
    for (const auto& cmd : data.cmds) {
        // Stays null when no texture has the command's id; the triangles are then drawn in plain
        // vertex colours, as if the texture were white.
        const UiTextureImage* tex = nullptr;
        for (const auto& t : data.textures)
            if (t.id == cmd.texture) tex = &t;
        // The clip is cut to the image as well, which keeps every write below inside px_.
        int cx0 = std::max(0, static_cast<int>(cmd.clip.xMin())), cy0 = std::max(0, static_cast<int>(cmd.clip.yMin()));
        int cx1 = std::min(width_, static_cast<int>(cmd.clip.xMax())), cy1 = std::min(height_, static_cast<int>(cmd.clip.yMax()));
        // Indices left over after the last full group of three are ignored.
        for (std::uint32_t i = cmd.indexOffset; i + 2 < cmd.indexOffset + cmd.indexCount; i += 3) {
            const UiVertex& a = data.vertices[data.indices[i]];
            const UiVertex& b = data.vertices[data.indices[i + 1]];
            const UiVertex& c = data.vertices[data.indices[i + 2]];
            float area = Edge(a, b, c.x, c.y);
            // Skips triangles without area, which cover nothing and would lead to a division by
            // almost zero in the weights.
            if (std::fabs(area) < 1e-12f) continue;
            const float sign = area > 0.f ? 1.f : -1.f;
            int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    float px = x + 0.5f, py = y + 0.5f;
                    // Each value belongs to the corner opposite its edge: e0 to a, e1 to b, e2 to
                    // c. The sign makes them positive inside for either winding.
                    float e0 = Edge(b, c, px, py) * sign, e1 = Edge(c, a, px, py) * sign, e2 = Edge(a, b, px, py) * sign;
                    if (!Covers(e0, b, c, sign) || !Covers(e1, c, a, sign) || !Covers(e2, a, b, sign)) continue;
                    float w0 = e0 / (area * sign), w1 = e1 / (area * sign), w2 = e2 / (area * sign);
                    float u = a.u * w0 + b.u * w1 + c.u * w2, v = a.v * w0 + b.v * w1 + c.v * w2;
                    Sample s = tex ? Bilinear(*tex, u, v) : Sample{1, 1, 1, 1};
                    float col[4];
                    for (int k = 0; k < 4; ++k) col[k] = Channel(a.rgba, k) * w0 + Channel(b.rgba, k) * w1 + Channel(c.rgba, k) * w2;
                    float src[4] = {s.r * col[0], s.g * col[1], s.b * col[2], s.a * col[3]};
                    float* d = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
                    // Source colour is already multiplied by its alpha, so only the destination is
                    // scaled: half-covering red (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5,
                    // 1).
                    for (int k = 0; k < 4; ++k) d[k] = src[k] + d[k] * (1.f - src[3]);
                }
        }
    }
}

// The caller must keep x and y inside the image; they are not checked. Channels are clamped before
// rounding because blending can leave them above 1.
std::uint32_t UiSoftRaster::At(int x, int y) const {
    const float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= static_cast<std::uint32_t>(std::lround(std::clamp(p[k], 0.f, 1.f) * 255.f)) << (8 * k);
    return out;
}

bool UiSoftRaster::WritePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            std::uint32_t c = At(x, y);
            for (int k = 0; k < 4; ++k) bytes[(static_cast<std::size_t>(y) * width_ + x) * 4 + k] = (c >> (8 * k)) & 0xFF;
        }
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

}  // namespace engine::testing
