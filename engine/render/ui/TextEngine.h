#pragma once
// Text for the UI: rich-text tags read into styled characters, runs split by face, size and weight, each run
// shaped with HarfBuzz, colour applied per cluster after shaping, lines broken and aligned in the rect, and
// glyphs rasterised with FreeType into the UI atlas, cached by (face, glyph index, pixel size).
//
// Faces: DejaVu Sans for Latin, Greek and Cyrillic with Noto Sans CJK as its fallback (and the other way
// round for a text whose font names Noto), each with its bold cut; each character takes the first face of the
// chain that has it. Layout runs in device pixels (canvas units × pixelsPerUnit) so glyphs are rasterised at
// the size they are shown; the result is in the text's local units again.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ui/UiAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::ui {
class Sprite;
}

namespace engine::render::ui {

class SpriteLibrary;

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string cjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
};

// What a text asks for, in its local units.
struct TextSettings {
    std::string_view text;
    bool richText = true;
    float fontSize = 14.f;
    std::string_view font = "DejaVuSans";
    std::string_view spriteAsset;
    engine::ui::TextAnchor alignment = engine::ui::TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool wrap = true;
    bool truncate = false;
    bool bestFit = false;
    int bestFitMin = 10, bestFitMax = 40;
    engine::ui::Color32 color{255, 255, 255, 255};
    engine::Rect rect;
    float pixelsPerUnit = 1.f;

    static TextSettings Of(const engine::ui::Text& text, float pixelsPerUnit);
};

// One glyph or sprite glyph: a rectangle in local units (y up) and its atlas texels (y down from the top).
struct TextQuad {
    float x0, y0, x1, y1;
    AtlasRegion uv;
    engine::ui::Color32 color;
    bool sprite;
};

// A shaped run: characters [firstChar, firstChar + charCount) of the text without tags, in one face and size.
struct TextRun {
    int face;
    int pixelSize;
    int firstChar, charCount;
};

struct TextLayout {
    std::vector<TextQuad> quads;
    std::vector<TextRun> runs;
    int lineCount = 0;
    float fontSize = 0.f;  // the size used (best fit may shrink it)
    float width = 0.f, height = 0.f;  // of the laid-out block, local units
    int missingGlyphs = 0;            // characters no face has a glyph for (drawn as the empty box)
    void Clear() {
        quads.clear();
        runs.clear();
        lineCount = 0;
        missingGlyphs = 0;
        fontSize = width = height = 0.f;
    }
};

class TextEngine {
public:
    enum Face { Regular = 0, Bold = 1, CjkRegular = 2, CjkBold = 3, kFaceCount = 4 };

    TextEngine(UiAtlas& atlas, SpriteLibrary& sprites, FontFiles files = {});
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Where sprite glyphs sit in the atlas (the renderer packs them).
    void SetSpriteRegions(std::function<AtlasRegion(const engine::ui::Sprite*)> regionOf) { spriteRegion_ = std::move(regionOf); }

    void Layout(const TextSettings& settings, TextLayout& out);
    // The size of the laid-out block (local units) without drawing it: the layout's preferred size.
    engine::Vector2 Measure(const TextSettings& settings);

    // Glyphs rasterised so far (since the atlas last dropped them).
    std::size_t cachedGlyphCount() const { return glyphs_.size(); }
    // The atlas region of a cached glyph; nullptr when not cached.
    const AtlasRegion* CachedGlyph(int face, unsigned glyphIndex, int pixelSize) const;
    // The glyph index of a character in a face (0 when the face lacks it or is missing).
    unsigned GlyphIndex(int face, char32_t codepoint);
    static const char* FaceName(int face);
    bool FaceAvailable(int face);

private:
    struct FaceData;
    struct Char;
    struct Style;
    struct Item;
    struct Line;
    struct Glyph {
        AtlasRegion region;
        int left = 0, top = 0;
    };

    void Parse(const TextSettings& s);
    bool ShapeAndBreak(const TextSettings& s, float size, bool recordRuns, TextLayout* out);
    void Emit(const TextSettings& s, float size, TextLayout& out);
    FaceData* Use(int face, int px);
    int PickFace(char32_t cp, bool bold, bool cjkFirst, int previous);
    const Glyph* GetGlyph(int face, unsigned gid, int px);
    bool LoadFace(int face);

    UiAtlas& atlas_;
    SpriteLibrary& sprites_;
    FontFiles files_;
    std::function<AtlasRegion(const engine::ui::Sprite*)> spriteRegion_;
    std::unique_ptr<FaceData> faces_[kFaceCount];
    void* library_ = nullptr;  // FT_Library
    void* buffer_ = nullptr;   // hb_buffer_t
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint64_t glyphGeneration_ = 0;

    // Scratch, kept between calls.
    std::vector<Char> chars_;
    std::vector<std::uint32_t> codepoints_;
    std::vector<Style> styles_;
    std::vector<Item> items_;
    std::vector<Line> lines_;
};

}  // namespace engine::render::ui
