/*
 * Packs rectangles into one growing RGBA texture and copies pixels into them. An allocation first
 * tries the existing shelves, then opens a new one, and failing that the texture doubles a side
 * and the search starts again. The packing state is a small value, so marking copies it and
 * forgetting copies it back, which frees everything packed in between at once. Regions hold texel
 * positions, so a caller allocates first and writes afterwards, and a region packed after the mark
 * must not be used once the generation has moved on.
 */
#include "engine/render/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine::render::ui {

UiAtlas::UiAtlas(int initialSize, int maxSize, int padding)
    : width_(std::max(16, initialSize)), height_(std::max(16, initialSize)), maxSize_(std::max(maxSize, std::max(16, initialSize))),
      padding_(std::max(0, padding)), pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0) {
    // 4 × 4 so that bilinear samples at its centre never reach a neighbour.
    if (auto r = Allocate(4, 4)) {
        white_ = *r;
        std::vector<std::uint8_t> block(4 * 4 * 4, 255);
        Write(white_, block.data(), 4 * 4);
    }
    SetMark();
}

// Packs the padded size but returns the rectangle inside the padding. With padding 1, a 10 × 20
// request takes 12 × 22 and accepts shelves 22 to 35 texels high.
std::optional<AtlasRegion> UiAtlas::TryPack(int w, int h) {
    const int pw = w + 2 * padding_, ph = h + 2 * padding_;
    // The lowest shelf that takes the height without wasting much of it.
    Shelf* best = nullptr;
    for (auto& s : state_.shelves)
        if (s.height >= ph && s.height <= ph + ph / 2 + 2 && s.x + pw <= width_ && (!best || s.height < best->height)) best = &s;
    if (!best) {
        if (state_.nextShelfY + ph > height_ || pw > width_) return std::nullopt;
        state_.shelves.push_back({state_.nextShelfY, ph, 0});
        state_.nextShelfY += ph;
        best = &state_.shelves.back();
    }
    AtlasRegion r{best->x + padding_, best->y + padding_, w, h};
    best->x += pw;
    return r;
}

// Doubles the shorter side, height first when square: 512 × 512 becomes 512 × 1024, then 1024 ×
// 1024. Shelves need no change, since growth only adds free space to the right or below.
bool UiAtlas::Grow() {
    int w = width_, h = height_;
    if (h <= w && h * 2 <= maxSize_) h *= 2;
    else if (w * 2 <= maxSize_) w *= 2;
    else if (h * 2 <= maxSize_) h *= 2;
    else return false;
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(w) * h * 4, 0);
    // Row by row, because a wider atlas has a longer stride.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&grown[static_cast<std::size_t>(y) * w * 4], &pixels_[static_cast<std::size_t>(y) * width_ * 4],
                    static_cast<std::size_t>(width_) * 4);
    pixels_.swap(grown);
    width_ = w;
    height_ = h;
    ++version_;
    ++growCount_;
    return true;
}

std::optional<AtlasRegion> UiAtlas::Allocate(int width, int height) {
    if (width < 0 || height < 0) return std::nullopt;
    // Ends because every Grow doubles a side and the cap stops it in the end.
    while (true) {
        if (auto r = TryPack(width, height)) return r;
        if (!Grow()) return std::nullopt;
    }
}

void UiAtlas::Write(const AtlasRegion& r, const std::uint8_t* rgba, int strideBytes) {
    for (int y = 0; y < r.height; ++y)
        std::memcpy(&pixels_[(static_cast<std::size_t>(r.y + y) * width_ + r.x) * 4], rgba + static_cast<std::size_t>(y) * strideBytes,
                    static_cast<std::size_t>(r.width) * 4);
    ++version_;
}

void UiAtlas::WriteCoverage(const AtlasRegion& r, const std::uint8_t* coverage, int pitch) {
    for (int y = 0; y < r.height; ++y) {
        std::uint8_t* row = &pixels_[(static_cast<std::size_t>(r.y + y) * width_ + r.x) * 4];
        // The offset is signed, so a negative pitch steps backwards through memory.
        const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < r.width; ++x) std::memset(row + x * 4, src[x], 4);
    }
    ++version_;
}

void UiAtlas::SetMark() { mark_ = state_; }

void UiAtlas::ForgetSinceMark() {
    // Clear the freed texels so stale glyphs can't show through a later region's padding.
    const int keepRows = mark_.nextShelfY;
    for (const auto& s : mark_.shelves) {
        // Space to the right of a kept shelf's packed part was free at the mark and may hold glyphs now.
        for (int y = s.y; y < s.y + s.height && y < height_; ++y)
            std::memset(&pixels_[(static_cast<std::size_t>(y) * width_ + s.x) * 4], 0, static_cast<std::size_t>(width_ - s.x) * 4);
    }
    if (keepRows < height_)
        std::memset(&pixels_[static_cast<std::size_t>(keepRows) * width_ * 4], 0, static_cast<std::size_t>(height_ - keepRows) * width_ * 4);
    // The mark itself stays, so the same state can be restored again later.
    state_ = mark_;
    ++version_;
    ++generation_;
}

}  // namespace engine::render::ui
