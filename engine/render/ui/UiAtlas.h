#pragma once
// The UI's one texture: procedural sprites, glyphs and a white block, packed on shelves with padding.
// Regions are texel rectangles from the top-left corner. The atlas grows by doubling a side (up to a cap)
// and keeps what it holds in place, so regions stay valid and only their normalised UVs change; users keep
// texel rectangles and divide by the current size when they emit vertices. Pixels are premultiplied RGBA8.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::render::ui {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AtlasRegion&) const = default;
};

class UiAtlas {
public:
    explicit UiAtlas(int initialSize = 512, int maxSize = 4096, int padding = 1);

    // Room for w × h texels (plus padding around); nullopt when even the largest atlas has none.
    std::optional<AtlasRegion> Allocate(int width, int height);
    // Copies premultiplied RGBA rows (top row first) into the region.
    void Write(const AtlasRegion& r, const std::uint8_t* rgba, int strideBytes);
    // Writes coverage as white: every channel takes the coverage (premultiplied white).
    void WriteCoverage(const AtlasRegion& r, const std::uint8_t* coverage, int pitch);

    // Remembers what is packed now (the sprites); ForgetSinceMark frees everything packed after it (glyphs).
    void SetMark();
    void ForgetSinceMark();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped by every change of the pixels or the size.
    std::uint64_t version() const { return version_; }
    // Bumped when regions packed after the mark were forgotten.
    std::uint64_t generation() const { return generation_; }
    int growCount() const { return growCount_; }
    // A block of opaque white for untextured graphics; sample its centre.
    AtlasRegion white() const { return white_; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct State {
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };
    std::optional<AtlasRegion> TryPack(int w, int h);
    bool Grow();

    int width_, height_, maxSize_, padding_;
    std::vector<std::uint8_t> pixels_;
    State state_, mark_;
    std::uint64_t version_ = 1, generation_ = 0;
    int growCount_ = 0;
    AtlasRegion white_;
};

}  // namespace engine::render::ui
