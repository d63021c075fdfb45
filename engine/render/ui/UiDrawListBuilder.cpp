/*
 * Turns the canvases of a world into one list of vertices, indices and draw commands for the GPU.
 * Each build packs new sprites, collects the canvases, sorts them, and walks each one's objects
 * depth first, passing alpha and clip down; every graphic met on the way ends up as clipped
 * triangles. Text meshes, converted textures and camera pictures are cached between frames and
 * stamped with the frame that last used them, which also keeps a texture from being listed twice.
 * Since the atlas can change while texts are laid out, a pass may be thrown away and repeated.
 */
#include "engine/render/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/UiAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"

namespace engine::render::ui {

using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::Color32;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::RectMask2D;
using engine::ui::Sprite;
using engine::ui::Text;
using engine::ui::Texture2D;
using engine::ui::UIVertex;

namespace {

// Rectangles that don't meet give a size of zero, never a negative one: 0..10 and 20..30 give x =
// 20 with width 0. Walk relies on this to skip what is fully clipped.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Local-to-screen for one graphic: screen = origin + x * ex + y * ey, y pointing down the screen.
struct Affine {
    // (exx, exy) is the step on screen for one local unit along x, (eyx, eyy) the step for one
    // unit along y.
    float ox, oy, exx, exy, eyx, eyy;
    void Apply(float x, float y, float& sx, float& sy) const {
        sx = ox + x * exx + y * eyx;
        sy = oy + x * exy + y * eyy;
    }
};

// Transforms the local origin and the two unit points and takes the differences, so rotation,
// scale and parents are all included; z is dropped. World y points up, hence the flips: on a 640
// high screen, world y 600 lands at 40.
Affine AffineOf(const engine::Transform& t, float screenHeight) {
    Vector3 o = t.TransformPoint({0.f, 0.f, 0.f});
    Vector3 x = t.TransformPoint({1.f, 0.f, 0.f});
    Vector3 y = t.TransformPoint({0.f, 1.f, 0.f});
    return {o.x, screenHeight - o.y, x.x - o.x, -(x.y - o.y), y.x - o.x, -(y.y - o.y)};
}

// How a mesh's uv0 becomes a texture coordinate.
struct UvMap {
    // Fixed gives every vertex the same coordinate, which suits untextured graphics. Texels takes
    // uv0 as atlas texels and only divides by the size, as cached glyph meshes need.
    enum Kind { Fixed, Region, Texels, Texture, Picture } kind = Fixed;
    float u = 0.f, v = 0.f;           // Fixed
    // Region: top-left texels; Texture: bottom-left texels; Picture: bottom-left fractions of a camera's
    // picture, whose rows run from the bottom as the camera drew them.
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    // Size of the whole texture in texels, the divisor for Region, Texels and Texture.
    float texW = 1.f, texH = 1.f;
    void Map(Vector2 uv, float& ou, float& ov) const {
        switch (kind) {
            case Fixed: ou = u, ov = v; return;
            // uv0 runs from the bottom while the atlas runs from the top, so v flips within the
            // region. With y = 10 and h = 20 in a 100 high atlas, uv.y = 1 gives 0.1 and uv.y = 0
            // gives 0.3.
            case Region: ou = (x + uv.x * w) / texW, ov = (y + (1.f - uv.y) * h) / texH; return;
            case Texels: ou = uv.x / texW, ov = uv.y / texH; return;
            // Here the rectangle itself counts from the bottom, so the flip is over the whole
            // texture: y = 10, h = 20 in 100 rows gives 0.9 for uv.y = 0 and 0.7 for uv.y = 1.
            case Texture: ou = (x + uv.x * w) / texW, ov = 1.f - (y + uv.y * h) / texH; return;
            case Picture: ou = x + uv.x * w, ov = y + uv.y * h; return;
        }
    }
};

// Scales the alpha first, then each channel by the result with rounding. A colour alpha of 128
// under a group alpha of 0.5 gives 64, and a red of 255 then becomes 64 too.
std::uint32_t Premultiplied(Color32 c, float alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(c.a * alpha, 0.f, 255.f) + 0.5f);
    auto ch = [a](std::uint8_t v) { return (v * a + 127u) / 255u; };
    return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (a << 24);
}

// Both the interval between sweeps of the caches and the age at which an unused entry is dropped.
constexpr std::uint64_t kForgetAfterFrames = 300;

}  // namespace

struct UiDrawListBuilder::Impl {
    // The sprites are painted into the atlas at the first frame (or the first look at the atlas), not here:
    // a run that never draws (headless) never paints them. Measuring texts needs no atlas.
    Impl(Options o, SpriteLibrary& s) : options(std::move(o)), sprites(s), atlas(options.atlasSize, options.atlasMaxSize, 1), text(atlas, sprites, options.fonts) {
        text.SetSpriteRegions([this](const Sprite* s) { return RegionOf(s); });
        // Layouts size texts as this engine draws them (the newest builder measures).
        measuring = this;
        // The lambda captures nothing and looks up the current builder on each call, so it falls
        // back to the estimate when there is none.
        engine::ui::TextMeasure::SetMeasurer([](const Text& t, float maxWidth) -> engine::Vector2 {
            if (!measuring) return engine::ui::TextMeasure::Estimate(t, maxWidth);
            return measuring->Measure(t, maxWidth);
        });
    }
    // An older builder that goes away must leave the newer one's measurer in place, so only the
    // registered one clears it.
    ~Impl() {
        if (measuring != this) return;
        measuring = nullptr;
        engine::ui::TextMeasure::SetMeasurer({});
    }

    // Size of a text at the scale of its root canvas, or at scale 1 without a canvas. A maxWidth
    // of 0 or less means no wrapping, and the rectangle is then made so large that it doesn't
    // limit the text.
    engine::Vector2 Measure(const Text& t, float maxWidth) {
        engine::ui::Canvas* canvas = t.canvas();
        if (canvas) canvas = canvas->rootCanvas();
        float ppu = canvas ? std::fabs(canvas->transform()->lossyScale().y) : 1.f;
        if (ppu <= 0.f) ppu = 1.f;
        TextSettings s = TextSettings::Of(t, ppu);
        s.wrap = maxWidth > 0.f;
        s.truncate = false;
        s.rect = {0.f, 0.f, maxWidth > 0.f ? maxWidth : 1e6f, 1e6f};
        const engine::Vector2 size = text.Measure(s);
        // Rounded up, so that a layout never hands the text less than it needs: 40.2 becomes 41.
        return {std::ceil(size.x), std::ceil(size.y)};
    }
    // Shared by all builders and not owning; null once the registered builder is destroyed.
    static inline Impl* measuring = nullptr;

    // Packs the library's sprites added or redrawn since the last packing, before the mark, so glyphs (which
    // are packed after it) never evict them. Packing after the first time drops the glyphs once.
    void PackSprites() {
        // A revision of 0 means nothing was packed yet, so the first call goes on even if the
        // library is at revision 0.
        if (packedRevision == sprites.revision() && packedRevision != 0) return;
        // Must come before the allocations below: new sprites then take the space the glyphs held,
        // and the raised generation makes every cached text lay itself out again.
        if (packedRevision != 0) atlas.ForgetSinceMark();
        std::vector<std::uint8_t> picture;
        for (const Sprite* sprite : sprites.all()) {
            auto known = spriteRegions.find(sprite);
            // Already packed and not redrawn since.
            if (known != spriteRegions.end() && sprites.RevisionOf(sprite) <= packedRevision) continue;
            sprites.Render(sprite, picture);
            auto w = static_cast<int>(sprite->rect.width), h = static_cast<int>(sprite->rect.height);
            // A redrawn sprite of the same size is overwritten in place and keeps its region. One
            // that changed size gets a new region, and its old texels stay taken. A new sprite
            // that doesn't fit gets no entry, and RegionOf falls back for it.
            if (known != spriteRegions.end() && known->second.width == w && known->second.height == h) {
                atlas.Write(known->second, picture.data(), w * 4);
            } else if (auto r = atlas.Allocate(w, h)) {
                atlas.Write(*r, picture.data(), w * 4);
                spriteRegions[sprite] = *r;
            }
        }
        atlas.SetMark();
        // At least 1, because 0 stands for an atlas that was never packed.
        packedRevision = std::max<std::uint64_t>(1, sprites.revision());
    }

    // The atlas as the first frame finds it: every sprite packed before any glyph.
    UiAtlas& PackedAtlas() {
        // Packs only the first time. Sprites added later wait for the next Build, so looking at
        // the atlas between frames doesn't drop glyphs.
        if (packedRevision == 0) PackSprites();
        return atlas;
    }

    // Tries the sprite itself, then the library's choice for its name, and ends at the white
    // block, so a caller gets a usable region in every case.
    AtlasRegion RegionOf(const Sprite* s) {
        PackedAtlas();
        if (auto it = spriteRegions.find(s); it != spriteRegions.end()) return it->second;
        // Not one of ours: the library's sprite of that name, else the placeholder.
        const Sprite* known = s ? sprites.Resolve(s->name()) : sprites.placeholder();
        auto it = spriteRegions.find(known);
        return it != spriteRegions.end() ? it->second : atlas.white();
    }

    // One canvas to walk on its own; seq is its place in the hierarchy walk and breaks ties
    // between equal orders.
    struct DrawCanvas {
        Canvas* canvas;
        int order;
        int seq;
    };

    // The cached glyph mesh of one text, together with every setting it was built from. Any
    // difference in those settings causes a new layout.
    struct TextEntry {
        std::string text;
        float fontSize = 0.f, lineSpacing = 0.f, pixelsPerUnit = 0.f;
        std::string font;
        int alignment = 0, bestFitMin = 0, bestFitMax = 0, rebuildCount = -1;
        bool richText = false, wrap = false, truncate = false, bestFit = false;
        Color32 color;
        engine::Rect rect;
        // Starts at a value the atlas generation doesn't take in practice, so a new entry doesn't
        // match and is laid out at first use.
        std::uint64_t generation = ~0ull, lastFrame = 0;
        std::vector<UIVertex> vertices;
        std::vector<int> indices;
        TextLayout layout;

        // The generation is part of the key because forgotten glyphs leave their texels to others.
        // Growth of the atlas is not: the mesh holds texel positions, which stay put. A setting
        // added to TextSettings has to be added here and in Keep, or its changes won't show.
        bool Matches(const TextSettings& s, int rebuilds, std::uint64_t gen) const {
            return gen == generation && rebuilds == rebuildCount && s.text == text && s.fontSize == fontSize && s.lineSpacing == lineSpacing &&
                   s.pixelsPerUnit == pixelsPerUnit && s.font == font && static_cast<int>(s.alignment) == alignment && s.bestFitMin == bestFitMin &&
                   s.bestFitMax == bestFitMax && s.richText == richText && s.wrap == wrap && s.truncate == truncate && s.bestFit == bestFit &&
                   s.color == color && s.rect == rect;
        }
        void Keep(const TextSettings& s, int rebuilds, std::uint64_t gen) {
            text.assign(s.text);
            font.assign(s.font);
            fontSize = s.fontSize, lineSpacing = s.lineSpacing, pixelsPerUnit = s.pixelsPerUnit;
            alignment = static_cast<int>(s.alignment), bestFitMin = s.bestFitMin, bestFitMax = s.bestFitMax;
            richText = s.richText, wrap = s.wrap, truncate = s.truncate, bestFit = s.bestFit;
            color = s.color, rect = s.rect, rebuildCount = rebuilds, generation = gen;
        }
    };

    // A texture converted for the GPU. The draw data points at rgba, which works because an
    // unordered_map keeps its elements in place when it rehashes.
    struct TextureEntry {
        Ref<const Texture2D> texture;
        std::uint32_t id = 0;
        int uploadCount = -1, width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        std::uint64_t version = 0, lastFrame = 0;
    };

    struct RenderTextureEntry {
        // Weak, so the cache alone doesn't keep a picture alive.
        std::weak_ptr<engine::RenderTexture> texture;
        std::uint32_t id = 0;
        std::uint64_t lastFrame = 0;
    };

    // Declaration order matters here: the atlas is built from the options, and the text engine
    // from the atlas, the sprites and the options.
    Options options;
    SpriteLibrary& sprites;
    UiAtlas atlas;
    TextEngine text;
    std::unordered_map<const Sprite*, AtlasRegion> spriteRegions;
    std::uint64_t packedRevision = 0;
    std::vector<DrawnGraphic> drawn;
    std::unordered_map<int, TextEntry> texts;
    std::unordered_map<int, TextureEntry> textures;
    std::unordered_map<const engine::RenderTexture*, RenderTextureEntry> renderTextures;
    // Counts up and never goes back, so an id that was dropped isn't given to another texture.
    std::uint32_t nextTextureId = kUiAtlasTexture + 1;
    // Build raises this before its first pass, so an entry's initial lastFrame of 0 reads as not
    // yet listed.
    std::uint64_t frame = 0;

    UiDrawData data;
    std::vector<Canvas*> roots;
    std::vector<DrawCanvas> drawCanvases;
    // Together with screenXY and scratch, working memory kept between calls to avoid allocating
    // for every graphic.
    std::vector<int> remap;
    std::vector<float> screenXY;
    engine::ui::VertexHelper scratch;
    float screenW = 0.f, screenH = 0.f;
    // The canvas whose walk is running, so that Walk can tell it from canvases nested inside it.
    const Canvas* walking = nullptr;
    float pixelsPerUnit = 1.f;

    // ---- draws ----

    void Triangles(const UIVertex* verts, int vertexCount, const int* idx, int indexCount, const Affine& m, const UvMap& uv,
                   std::uint32_t texture, float alpha, const engine::Rect& clip) {
        // Appends a mesh to the draw data: moves its vertices to the screen, drops triangles that
        // can't show, and maps colours and coordinates of the vertices that remain.
        if (vertexCount <= 0 || indexCount < 3) return;
        // Index of each mesh vertex in the output, -1 until a kept triangle needs it. Shared
        // vertices are thus written once, and those of dropped triangles not at all.
        remap.assign(static_cast<std::size_t>(vertexCount), -1);
        screenXY.resize(static_cast<std::size_t>(vertexCount) * 2);
        for (int i = 0; i < vertexCount; ++i) m.Apply(verts[i].position.x, verts[i].position.y, screenXY[i * 2], screenXY[i * 2 + 1]);
        const float cx0 = clip.xMin(), cy0 = clip.yMin(), cx1 = clip.xMax(), cy1 = clip.yMax();
        for (int t = 0; t + 2 < indexCount; t += 3) {
            const int a = idx[t], b = idx[t + 1], c = idx[t + 2];
            // A modified mesh may carry indices outside its vertices; such a triangle is skipped
            // before anything reads through it.
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
            // All three corners must be transparent; with one visible corner the triangle still
            // shows a gradient.
            if (verts[a].color.a == 0 && verts[b].color.a == 0 && verts[c].color.a == 0) continue;
            float minX = std::min({screenXY[a * 2], screenXY[b * 2], screenXY[c * 2]});
            float maxX = std::max({screenXY[a * 2], screenXY[b * 2], screenXY[c * 2]});
            float minY = std::min({screenXY[a * 2 + 1], screenXY[b * 2 + 1], screenXY[c * 2 + 1]});
            float maxY = std::max({screenXY[a * 2 + 1], screenXY[b * 2 + 1], screenXY[c * 2 + 1]});
            // Compares bounding boxes only, and touching an edge counts as outside. Triangles that
            // cross the edge are kept whole, as the command's clip cuts them.
            if (maxX <= cx0 || minX >= cx1 || maxY <= cy0 || minY >= cy1) continue;
            // Called only for a triangle that is kept, so no command is left without indices.
            UseCmd(texture, clip);
            for (int k : {a, b, c}) {
                if (remap[k] < 0) {
                    remap[k] = static_cast<int>(data.vertices.size());
                    UiVertex v{screenXY[k * 2], screenXY[k * 2 + 1], 0.f, 0.f, Premultiplied(verts[k].color, alpha)};
                    uv.Map(verts[k].uv0, v.u, v.v);
                    data.vertices.push_back(v);
                }
                data.indices.push_back(static_cast<std::uint32_t>(remap[k]));
            }
            data.cmds.back().indexCount += 3;
        }
    }

    // Continues the last command if texture and clip are equal, else opens one. Earlier commands
    // are never reused, because that would break painter's order: textures A, B, A give three
    // commands.
    void UseCmd(std::uint32_t texture, const engine::Rect& clip) {
        if (!data.cmds.empty() && data.cmds.back().texture == texture && data.cmds.back().clip == clip) return;
        data.cmds.push_back({texture, clip, static_cast<std::uint32_t>(data.indices.size()), 0});
    }

    // Divides by the atlas size of this moment. If the atlas grows later in the pass, these
    // coordinates are wrong, which is why Build runs the pass again.
    UvMap AtlasRegionMap(const AtlasRegion& r) const {
        UvMap m;
        m.kind = UvMap::Region;
        m.x = static_cast<float>(r.x), m.y = static_cast<float>(r.y), m.w = static_cast<float>(r.width), m.h = static_cast<float>(r.height);
        m.texW = static_cast<float>(atlas.width()), m.texH = static_cast<float>(atlas.height());
        return m;
    }

    // Keeps the default kind, Fixed, and points it at the centre of the white block. For a block
    // at (1, 1) in a 512 wide atlas, u is 3 / 512.
    UvMap WhiteMap() const {
        AtlasRegion w = atlas.white();
        UvMap m;
        m.u = (w.x + w.width * 0.5f) / atlas.width();
        m.v = (w.y + w.height * 0.5f) / atlas.height();
        return m;
    }

    // Finds or makes the GPU image of a texture, converts it again when its size or upload count
    // changed, and lists it for this frame.
    std::uint32_t TextureId(const Texture2D* t) {
        TextureEntry& e = textures[t->GetInstanceID()];
        if (!e.texture || e.texture.get() != t) {
            e.texture = Ref<const Texture2D>(t);
            e.id = nextTextureId++;
            // Forces the conversion below, whatever the new texture's upload count is.
            e.uploadCount = -1;
        }
        if (e.uploadCount != t->uploadCount() || e.width != t->width() || e.height != t->height()) {
            // Rows from the bottom in the model, top row first for the GPU; premultiplied.
            e.width = t->width(), e.height = t->height(), e.uploadCount = t->uploadCount();
            e.rgba.resize(static_cast<std::size_t>(e.width) * e.height * 4);
            auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
            const auto& px = t->GetPixels();
            for (int y = 0; y < e.height; ++y)
                for (int x = 0; x < e.width; ++x) {
                    // In a texture of 4 rows, output row 0 reads row 3.
                    const Color& c = px[static_cast<std::size_t>(e.height - 1 - y) * e.width + x];
                    float a = std::clamp(c.a, 0.f, 1.f);
                    std::uint8_t* o = &e.rgba[(static_cast<std::size_t>(y) * e.width + x) * 4];
                    // Multiplied before rounding to bytes, so the colour is rounded only once.
                    o[0] = byte(c.r * a), o[1] = byte(c.g * a), o[2] = byte(c.b * a), o[3] = byte(a);
                }
            ++e.version;
        }
        // Lists the image at the first use in a pass; further uses share the entry and its id.
        if (e.lastFrame != frame) {
            e.lastFrame = frame;
            data.textures.push_back({e.id, e.width, e.height, &e.rgba, e.version});
        }
        return e.id;
    }

    // The counterpart of TextureId for pictures drawn by a camera: it gives an id and lists the
    // texture, but has no pixels to convert.
    std::uint32_t RenderTextureId(const std::shared_ptr<engine::RenderTexture>& t) {
        RenderTextureEntry& e = renderTextures[t.get()];
        // A new texture at the address of a freed one is a new picture.
        if (!e.id || e.texture.expired()) {
            e.texture = t;
            e.id = nextTextureId++;
        }
        if (e.lastFrame != frame) {
            e.lastFrame = frame;
            data.renderTextures.push_back({e.id, t});
        }
        return e.id;
    }

    void DrawGraphic(Graphic& g, float alpha, const engine::Rect& clip) {
        // Recorded before the mesh is looked at, so graphics that produce no triangles are in the
        // list as well.
        drawn.push_back({&g, alpha, clip});
        if (auto* t = dynamic_cast<Text*>(&g)) {
            DrawText(*t, alpha, clip);
            return;
        }
        // The mesh is only current after this, so it has to come before the references below are
        // read.
        if (g.verticesDirty()) g.Rebuild();
        const auto& verts = g.mesh();
        const auto& idx = g.meshIndices();
        if (verts.empty()) return;
        UvMap uv = WhiteMap();
        std::uint32_t texture = kUiAtlasTexture;
        auto* image = dynamic_cast<Image*>(&g);
        auto* raw = image ? dynamic_cast<engine::ui::RawImage*>(image) : nullptr;
        // A camera's picture wins over a sprite set on the same image.
        if (raw && raw->renderTexture()) {
            texture = RenderTextureId(raw->renderTexture());
            const engine::Rect r = raw->uvRect();
            uv.kind = UvMap::Picture;
            uv.x = r.x, uv.y = r.y, uv.w = r.width, uv.h = r.height;
        } else if (image && image->sprite()) {
            const Sprite* s = image->sprite();
            // A sprite with a texture of its own is drawn from that texture; the others are looked
            // up in the atlas.
            if (s->texture && s->texture->width() > 0 && s->texture->height() > 0) {
                texture = TextureId(s->texture);
                uv.kind = UvMap::Texture;
                uv.x = s->rect.x, uv.y = s->rect.y, uv.w = s->rect.width, uv.h = s->rect.height;
                uv.texW = static_cast<float>(s->texture->width()), uv.texH = static_cast<float>(s->texture->height());
            } else {
                uv = AtlasRegionMap(RegionOf(s));
            }
        }
        Triangles(verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()), AffineOf(*g.transform(), screenH), uv,
                  texture, alpha, clip);
    }

    // Lays a text out only when its cached mesh no longer matches, then draws the mesh with the
    // current transform. Moving a text therefore costs no new layout.
    void DrawText(Text& t, float alpha, const engine::Rect& clip) {
        if (t.verticesDirty()) t.Rebuild();
        TextSettings s = TextSettings::Of(t, pixelsPerUnit);
        TextEntry& e = texts[t.GetInstanceID()];
        e.lastFrame = frame;
        // The rebuild count catches changes that the settings don't show, so the text must be
        // rebuilt before this test.
        if (!e.Matches(s, t.rebuildCount(), atlas.generation())) {
            text.Layout(s, e.layout);
            scratch.Clear();
            for (const TextQuad& q : e.layout.quads) {
                // Texels rather than fractions, so the cached mesh survives a growing atlas. The
                // quad's y points up while texel rows go down, so the bottom corners (y0) take the
                // larger v1.
                const float u0 = static_cast<float>(q.uv.x), v0 = static_cast<float>(q.uv.y);
                const float u1 = u0 + q.uv.width, v1 = v0 + q.uv.height;
                UIVertex quad[4] = {{{q.x0, q.y0, 0.f}, q.color, {u0, v1}},
                                    {{q.x0, q.y1, 0.f}, q.color, {u0, v0}},
                                    {{q.x1, q.y1, 0.f}, q.color, {u1, v0}},
                                    {{q.x1, q.y0, 0.f}, q.color, {u1, v1}}};
                scratch.AddUIVertexQuad(quad);
            }
            // Shadows, outlines and gradients on the text's object work on its glyphs.
            for (auto& c : t.gameObject()->components())
                if (auto* mod = dynamic_cast<engine::ui::IMeshModifier*>(c.get()); mod && c->IsAlive() && c->enabled()) mod->ModifyMesh(scratch);
            // Copied out, because scratch is reused by the next text.
            e.vertices.assign(scratch.vertices().begin(), scratch.vertices().end());
            e.indices.assign(scratch.indices().begin(), scratch.indices().end());
            // Reads the generation after the layout: if laying out this text dropped glyphs, its
            // mesh belongs to the new generation.
            e.Keep(s, t.rebuildCount(), atlas.generation());
        }
        if (e.vertices.empty()) return;
        Affine m = AffineOf(*t.transform(), screenH);
        // Unscaled and unrotated: put the origin on a pixel, so the glyphs (placed on whole pixels) stay sharp.
        if (std::fabs(m.exy) < 1e-4f && std::fabs(m.eyx) < 1e-4f && std::fabs(m.exx - pixelsPerUnit) < 1e-3f &&
            std::fabs(-m.eyy - pixelsPerUnit) < 1e-3f) {
            // An origin at 10.4 moves to 10. Only m changes, so the cached mesh stays as it was
            // laid out.
            m.ox = std::round(m.ox);
            m.oy = std::round(m.oy);
        }
        UvMap uv;
        uv.kind = UvMap::Texels;
        uv.texW = static_cast<float>(atlas.width()), uv.texH = static_cast<float>(atlas.height());
        Triangles(e.vertices.data(), static_cast<int>(e.vertices.size()), e.indices.data(), static_cast<int>(e.indices.size()), m, uv,
                  kUiAtlasTexture, alpha, clip);
    }

    // Rounds the edges and not the size, so masks that share an edge still meet: 10.4 to 20.6
    // becomes 10 to 21, a width of 11. The upper world edge becomes the top of the screen
    // rectangle.
    engine::Rect ScreenRectOf(const engine::ui::RectTransform& rt) const {
        engine::Rect w = rt.worldRect();
        float x0 = std::round(w.xMin()), x1 = std::round(w.xMax());
        float y0 = std::round(screenH - w.yMax()), y1 = std::round(screenH - w.yMin());
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Draws an object, then its children, so children cover their parent and later siblings cover
    // earlier ones. Alpha and clip are passed by value, so what one branch changes doesn't reach
    // its siblings.
    void Walk(engine::Transform* t, float alpha, engine::Rect clip) {
        engine::GameObject* go = t->gameObject();
        if (!go || !go->activeSelf()) return;
        const Component* own = go->transform();
        // Groups, masks and canvases are gathered before anything is drawn, so the order of an
        // object's components doesn't matter to its graphics.
        for (auto& c : go->components()) {
            if (c.get() == own) continue;  // every object has one; spare it the casts below
            if (!c->IsAlive() || !c->enabled()) {
                if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv != walking && cv->IsAlive()) return;  // a disabled canvas hides
                continue;
            }
            Component* comp = c.get();
            // Groups multiply, 0.5 inside 0.5 giving 0.25, unless this one ignores its parents and
            // starts afresh.
            if (auto* g = dynamic_cast<CanvasGroup*>(comp)) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            else if (auto* mask = dynamic_cast<RectMask2D*>(comp)) {
                if (auto* rt = mask->rectTransform()) clip = Intersect(clip, ScreenRectOf(*rt));
            } else if (auto* cv = dynamic_cast<Canvas*>(comp); cv && cv != walking && cv->overrideSorting) {
                // Collect has listed this canvas separately, so going on would draw it twice. A
                // nested canvas without its own sorting is drawn here, as part of the hierarchy.
                return;  // drawn on its own, in its order
            }
        }
        // Clips only shrink on the way down, so nothing below could show either.
        if (clip.width <= 0.f || clip.height <= 0.f) return;
        // Below a group at alpha 0 nothing draws, unless a group further down ignores the ones above it.
        if (alpha > 0.f) {
            for (auto& c : go->components()) {
                if (c.get() == own) continue;
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->enabled()) DrawGraphic(*g, alpha, clip);
            }
        }
        for (engine::Transform* child : t->children()) Walk(child, alpha, clip);
    }

    // Alpha and clip that the objects above a nested canvas pass down to it.
    void Inherited(const Canvas& canvas, float& alpha, engine::Rect& clip) const {
        // Walking upwards, a group that ignores its parents still counts itself, but the groups
        // above it no longer do. Masks above it keep clipping, as they do in Walk.
        bool groupsDone = false;
        for (engine::Transform* t = canvas.transform()->parent(); t; t = t->parent())
            for (auto& c : t->gameObject()->components()) {
                if (!c->IsAlive() || !c->enabled()) continue;
                if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !groupsDone) {
                    alpha *= g->alpha;
                    if (g->ignoreParentGroups) groupsDone = true;
                } else if (auto* mask = dynamic_cast<RectMask2D*>(c.get())) {
                    if (auto* rt = mask->rectTransform()) clip = Intersect(clip, ScreenRectOf(*rt));
                }
            }
    }

    // Lists the canvases that are drawn on their own: the root, and nested ones that override
    // sorting. Parents are numbered before children, and an inactive object hides its whole
    // branch.
    void Collect(engine::Transform* t, int& seq, bool isRoot) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeSelf()) return;
        if (auto* cv = go->GetComponent<Canvas>(); cv && cv->enabled() && (isRoot || cv->overrideSorting))
            drawCanvases.push_back({cv, cv->sortingOrder, seq++});
        for (engine::Transform* child : t->children()) Collect(child, seq, false);
    }

    // Makes one complete pass, starting from empty lists so that a repeated pass leaves nothing
    // behind from the one before.
    void BuildOnce(engine::World& world) {
        data.Clear();
        drawn.clear();
        drawCanvases.clear();
        roots.clear();
        for (Canvas* c : Canvas::enabledCanvases()) {
            engine::GameObject* go = c->gameObject();
            // The list of enabled canvases isn't limited to one world, so those of other worlds
            // are sorted out here.
            if (!go || !c->IsAlive() || &go->world() != &world || !c->isActiveAndEnabled()) continue;
            // Nested canvases are skipped because Collect reaches them through their root.
            if (c->renderMode == engine::ui::RenderMode::WorldSpace || !c->isRootCanvas()) continue;
            roots.push_back(c);
        }
        // Fixes the order by instance id, so canvases with equal sorting orders don't swap when
        // the list of enabled canvases changes its order.
        std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        int seq = 0;
        for (Canvas* root : roots) Collect(root->transform(), seq, true);
        // By order, then in hierarchy order (std::sort: a stable sort would take a buffer every frame).
        std::sort(drawCanvases.begin(), drawCanvases.end(),
                  [](const DrawCanvas& a, const DrawCanvas& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });

        const engine::Rect screen{0.f, 0.f, screenW, screenH};
        for (const DrawCanvas& dc : drawCanvases) {
            float alpha = 1.f;
            engine::Rect clip = screen;
            // The walk starts at the nested canvas itself, so it wouldn't see the groups and masks
            // above it.
            if (!dc.canvas->isRootCanvas()) Inherited(*dc.canvas, alpha, clip);
            Canvas* root = dc.canvas->rootCanvas();
            // Taken from the root, whose scale sets how many pixels a unit covers; a scale of zero
            // is replaced by 1.
            pixelsPerUnit = std::fabs(root->transform()->lossyScale().y);
            if (pixelsPerUnit <= 0.f) pixelsPerUnit = 1.f;
            walking = dc.canvas;
            Walk(dc.canvas->transform(), alpha, clip);
        }
        walking = nullptr;
    }

    // An entry last used in frame 250 survives the sweep at 300, being 50 frames old, and goes at
    // 600. Entries used by the current frame always stay, so the pointers in the draw data remain
    // valid.
    void Forget() {
        if (frame % kForgetAfterFrames != 0) return;
        std::erase_if(texts, [this](const auto& kv) { return frame - kv.second.lastFrame > kForgetAfterFrames; });
        std::erase_if(textures, [this](const auto& kv) { return frame - kv.second.lastFrame > kForgetAfterFrames || !kv.second.texture; });
        std::erase_if(renderTextures, [this](const auto& kv) {
            return frame - kv.second.lastFrame > kForgetAfterFrames || kv.second.texture.expired();
        });
    }
};

UiDrawListBuilder::UiDrawListBuilder() : UiDrawListBuilder(Options{}) {}

// Without a library of its own the builder uses the shared one. The library is held by reference
// and must outlive the builder.
UiDrawListBuilder::UiDrawListBuilder(Options options, SpriteLibrary* sprites)
    : impl_(std::make_unique<Impl>(std::move(options), sprites ? *sprites : SpriteLibrary::Shared())) {}

UiDrawListBuilder::~UiDrawListBuilder() = default;

// Sprites are packed first so that they lie before the mark; the returned data belongs to the
// builder and is overwritten by the next call.
const UiDrawData& UiDrawListBuilder::Build(engine::World& world, int screenWidth, int screenHeight) {
    Impl& m = *impl_;
    m.PackSprites();
    ++m.frame;
    // A negative size becomes 0, which leaves an empty clip and so no draws.
    m.screenW = static_cast<float>(std::max(0, screenWidth));
    m.screenH = static_cast<float>(std::max(0, screenHeight));
    // A grown atlas changes the UVs of what was already emitted, and a full one drops glyphs: build again then
    // (everything is cached by the second time).
    for (int pass = 0; pass < 3; ++pass) {
        // Remembered before the pass and compared after it; if neither changed, every coordinate
        // written in the pass is good. At most three passes run.
        const int grows = m.atlas.growCount();
        const std::uint64_t generation = m.atlas.generation();
        m.BuildOnce(world);
        if (m.atlas.growCount() == grows && m.atlas.generation() == generation) break;
        ++m.frame;  // textures listed in the dropped pass are listed again
    }
    // Added only now, when the passes are over, so that size and version are the final ones.
    m.data.textures.insert(m.data.textures.begin(),
                           UiTextureImage{kUiAtlasTexture, m.atlas.width(), m.atlas.height(), &m.atlas.pixels(), m.atlas.version()});
    m.Forget();
    return m.data;
}

// Packs the sprites first if no frame has been built yet.
UiAtlas& UiDrawListBuilder::atlas() { return impl_->PackedAtlas(); }
SpriteLibrary& UiDrawListBuilder::sprites() { return impl_->sprites; }
TextEngine& UiDrawListBuilder::text() {
    impl_->PackedAtlas();  // glyphs it lays out go after the sprites
    return impl_->text;
}
AtlasRegion UiDrawListBuilder::SpriteRegion(const Sprite* sprite) { return impl_->RegionOf(sprite); }
// Holds the graphics of the last pass only, in the order they were drawn.
const std::vector<UiDrawListBuilder::DrawnGraphic>& UiDrawListBuilder::drawnGraphics() const { return impl_->drawn; }
// Null for a text that was never drawn or whose entry was swept. The pointer is good until the
// entry is swept, and a new layout changes what it points at.
const TextLayout* UiDrawListBuilder::TextLayoutOf(const Text& text) const {
    auto it = impl_->texts.find(text.GetInstanceID());
    return it == impl_->texts.end() ? nullptr : &it->second.layout;
}

}  // namespace engine::render::ui
