/*
 * Builds small UI scenes in a world, runs them through UiDrawListBuilder and checks the draw
 * commands, vertices, textures and atlas that come out. Most tests share a fixture that sets a 400
 * by 800 screen and supplies one root canvas and one builder; the helpers hang images and texts
 * below it. Screen and CanvasUpdateRegistry are global state, so whatever a test sets there has to
 * be undone at its end. A Build result lasts only until the next Build, so values compared across
 * builds are copied out first. Expected numbers are screen pixels with y growing downwards.
 */
#include "engine/render/ui/UiDrawListBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/SpritePainter.h"
#include "engine/render/ui/UiAtlas.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/UiPreviewScreen.h"
#include "engine/testing/UiSoftRaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/testing/UiBox.h"

namespace engine::render::ui {
namespace {

using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectMask2D;
using engine::ui::Sprite;
using engine::ui::Text;
using engine::ui::Texture2D;

// With no scaler on the fixture's canvas, one canvas unit is one pixel of this screen, so box
// positions can be compared with vertices and clips directly.
constexpr int kW = 400, kH = 800;
// Colours are packed as the vertices hold them, with red in the lowest byte and alpha in the
// highest: 0xFF00FFFF is full alpha, no blue, full green and full red, hence yellow.
constexpr std::uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kYellow = 0xFF00FFFFu;

// A rectangle given from the top-left corner of its parent, in canvas units.
engine::GameObject* Box(engine::World& world, engine::Transform* parent, float x, float y, float w, float h, const char* name = "Box") {
    return engine::testing::TopLeftBox(world, parent, x, y, w, h, name);
}

// Unpacks from the low byte up, the order of the constants above. 0xCC101010 becomes 16/255 for
// each colour channel and 204/255 = 0.8 for alpha. The result is not premultiplied; that is left
// to the builder.
Color FromRgba(std::uint32_t c) { return {(c & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, ((c >> 16) & 0xFF) / 255.f, (c >> 24) / 255.f}; }

// State shared by the tests. TearDown runs before the members are destroyed, so the registry is
// cleared while the world and its graphics still exist.
class UiDrawListTest : public ::testing::Test {
protected:
    // The resolution is set before the canvas is created, and it matches the size that Build()
    // passes. A test that needs another screen has to set both itself.
    void SetUp() override {
        engine::ui::Screen::SetResolution(kW, kH);
        canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        engine::ui::CanvasUpdateRegistry::Clear();
        engine::ui::Screen::Reset();
    }

    // Without a sprite the image is a plain panel, which draws from the atlas's white block and so
    // shares a draw with sprites and text.
    Image* AddImage(engine::Transform* parent, float x, float y, float w, float h, std::uint32_t rgba = 0xFFFFFFFFu, const Sprite* sprite = nullptr) {
        auto* image = Box(world, parent, x, y, w, h, "Image")->AddComponent<Image>();
        image->SetColor(FromRgba(rgba));
        if (sprite) image->SetSprite(sprite);
        return image;
    }
    Text* AddText(engine::Transform* parent, float x, float y, float w, float h, std::string s, int size = 36) {
        auto* text = Box(world, parent, x, y, w, h, "Text")->AddComponent<Text>();
        text->SetText(std::move(s));
        text->SetFontSize(size);
        return text;
    }
    // Returns a reference to the builder's own data, which the next call overwrites. Holding two
    // results and comparing them would compare the newer one with itself.
    const UiDrawData& Build() { return builder.Build(world, kW, kH); }
    std::vector<std::uint32_t> Textures(const UiDrawData& d) {
        std::vector<std::uint32_t> out;
        for (const auto& c : d.cmds) out.push_back(c.texture);
        return out;
    }
    // The colour of the first vertex of every quad, in draw order.
    std::vector<std::uint32_t> QuadColours(const UiDrawData& d) {
        // Steps by six because a quad is two triangles of three indices. It fits scenes made only
        // of quads in one flat colour each, where the first vertex speaks for the whole quad.
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < d.indices.size(); i += 6) out.push_back(d.vertices[d.indices[i]].rgba);
        return out;
    }

    engine::World world;
    Canvas* canvas = nullptr;
    // Declared after the world, so it is destroyed first, while the objects it has drawn still
    // exist.
    UiDrawListBuilder builder;
};

// A sprite with a 4 by 4 texture of its own, filled with one colour, which keeps it off the atlas.
// The sprite points at the texture member beside it, so a copy of this struct would still point
// into the original; use it in place and keep it alive for as long as an image that uses it is
// built.
struct OwnTexture {
    OwnTexture(Color c) : texture(4, 4) {
        texture.SetPixels(std::vector<Color>(16, c));
        // Pixel changes reach the builder only once they are applied, as the reupload test below
        // shows.
        texture.Apply();
        sprite.texture = &texture;
        sprite.rect = {0.f, 0.f, 4.f, 4.f};
    }
    Texture2D texture;
    Sprite sprite;
};

// Four kinds of content, a plain panel, a sliced sprite, a simple sprite and text with an inline
// sprite, must end in a single command that covers every index.
TEST_F(UiDrawListTest, PanelsSpritesAndTextShareOneDrawOnTheAtlasAndRebuildTheSame) {
    AddImage(canvas->transform(), 10, 10, 200, 100, 0xCC101010u);
    Image* button = AddImage(canvas->transform(), 10, 120, 200, 80, kGreen, builder.sprites().Find("RoundedRect"));
    button->type = Image::Type::Sliced;
    AddImage(canvas->transform(), 220, 10, 48, 48, 0xFFFFFFFFu, builder.sprites().Find("coin"));
    AddText(canvas->transform(), 10, 220, 300, 60, "Play <sprite=0> 300");

    const UiDrawData& d = Build();
    ASSERT_EQ(d.cmds.size(), 1u);
    EXPECT_EQ(d.cmds[0].texture, kUiAtlasTexture);
    EXPECT_EQ(d.cmds[0].clip, (engine::Rect{0.f, 0.f, kW, kH}));
    EXPECT_EQ(d.cmds[0].indexCount, d.indices.size());
    ASSERT_EQ(d.textures.size(), 1u);
    EXPECT_EQ(d.textures[0].id, kUiAtlasTexture);
    // Four bytes per pixel with no row padding.
    EXPECT_EQ(d.textures[0].rgba->size(), static_cast<std::size_t>(d.textures[0].width) * d.textures[0].height * 4);
    // Copied before the second build, because that build reuses the storage behind d.
    const std::size_t vertices = d.vertices.size(), indices = d.indices.size();
    const std::uint64_t version = d.textures[0].version;
    const UiDrawData& again = Build();
    EXPECT_EQ(again.vertices.size(), vertices);
    EXPECT_EQ(again.indices.size(), indices);
    EXPECT_EQ(again.cmds.size(), 1u);
    EXPECT_EQ(again.textures[0].version, version);  // nothing new to upload
}

// Commands may merge only between neighbours, since drawing out of order would change what covers
// what. So "1212" needs four draws although it uses only two textures.
TEST_F(UiDrawListTest, ATextureChangeStartsADrawAndEqualNeighboursMerge) {
    OwnTexture t1(Color{1.f, 0.f, 0.f, 1.f}), t2(Color{0.f, 0.f, 1.f, 1.f});
    struct Case {
        std::string sequence;  // a: the atlas, 1 and 2: textures of their own
        std::vector<char> draws;
    };
    const Case cases[] = {{"aaa", {'a'}}, {"aa11a", {'a', '1', 'a'}}, {"1212", {'1', '2', '1', '2'}}, {"11a22", {'1', 'a', '2'}}};
    for (const Case& c : cases) {
        // Each case gets its own root, destroyed at the end of the loop, so the next case starts
        // from an empty canvas.
        engine::GameObject* root = Box(world, canvas->transform(), 0, 0, kW, kH, "Root");
        float y = 0.f;
        // y grows before each use, so the boxes start at 20, 40, 60 and so on. Being 10 high, they
        // never overlap.
        for (char k : c.sequence) AddImage(root->transform(), 0, y += 20.f, 50, 10, 0xFFFFFFFFu, k == '1' ? &t1.sprite : k == '2' ? &t2.sprite : nullptr);
        const UiDrawData& d = Build();
        std::vector<std::uint32_t> textures = Textures(d);
        ASSERT_EQ(textures.size(), c.draws.size()) << c.sequence;
        // The builder chooses the ids of own textures, so they are learned from their first
        // appearance and every later draw of the same letter must match. Zero means not seen yet.
        std::uint32_t id1 = 0, id2 = 0;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            std::uint32_t& id = c.draws[i] == '1' ? id1 : id2;
            if (c.draws[i] == 'a') {
                EXPECT_EQ(textures[i], kUiAtlasTexture) << c.sequence;
                continue;
            }
            EXPECT_NE(textures[i], kUiAtlasTexture) << c.sequence;
            if (!id) id = textures[i];
            EXPECT_EQ(textures[i], id) << c.sequence;
        }
        if (id1 && id2) {
            EXPECT_NE(id1, id2);
        }
        // Each texture is listed once, the atlas first.
        EXPECT_EQ(d.textures[0].id, kUiAtlasTexture);
        // For "11a22" that is 1 + 1 + 1 = 3 textures, for "aa11a" 2 and for "aaa" the atlas alone.
        EXPECT_EQ(d.textures.size(), 1u + (id1 ? 1u : 0u) + (id2 ? 1u : 0u)) << c.sequence;
        world.DestroyImmediate(root);
    }
}

// Covers the conversion from the model's texture to the uploaded one: the rows are flipped,
// colours are multiplied by alpha, and the version rises only when new pixels have been applied.
TEST_F(UiDrawListTest, OwnTexturesArePremultipliedTopRowFirstAndReuploadAfterApply) {
    Texture2D texture(2, 2);
    // Bottom row red, top row half-transparent white, as the model stores rows from the bottom.
    texture.SetPixels({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}});
    Sprite sprite;
    sprite.texture = &texture;
    sprite.rect = {0.f, 0.f, 2.f, 2.f};
    AddImage(canvas->transform(), 0, 0, 100, 100, 0xFFFFFFFFu, &sprite);
    const UiDrawData& d = Build();
    ASSERT_EQ(d.textures.size(), 2u);
    const UiTextureImage& img = d.textures[1];
    ASSERT_EQ(img.width, 2);
    // White at alpha 0.5 is 0.5 * 255 = 127.5 in every channel, rounded to 128.
    EXPECT_EQ((*img.rgba)[0], 128);  // top-left: white at half alpha, premultiplied
    EXPECT_EQ((*img.rgba)[3], 128);
    // The image is 2 pixels wide at 4 bytes each, so the second row starts at byte 8.
    EXPECT_EQ((*img.rgba)[8], 255);  // bottom-left: red
    EXPECT_EQ((*img.rgba)[9], 0);
    // The image's top-left corner samples the texture's top row.
    float minY = 1e9f, vAtTop = -1.f;
    // The smallest y is the top edge on screen; the v found there tells which texture row is shown
    // at the top.
    for (const auto& v : d.vertices)
        if (v.y < minY) minY = v.y, vAtTop = v.v;
    EXPECT_FLOAT_EQ(vAtTop, 0.f);
    const std::uint64_t version = img.version;
    texture.SetPixel(0, 0, {0, 1, 0, 1});
    EXPECT_EQ(Build().textures[1].version, version);  // not applied yet
    texture.Apply();
    EXPECT_GT(Build().textures[1].version, version);
}

// All four images use the atlas, so the clip alone splits the draws. The last image has the same
// clip as the first but cannot join it, because two other draws lie between them.
TEST_F(UiDrawListTest, MasksClipIntersectWithTheirParentsAndSplitDraws) {
    AddImage(canvas->transform(), 0, 0, 50, 50);
    engine::GameObject* outer = Box(world, canvas->transform(), 100, 100, 200, 200, "Outer");
    outer->AddComponent<RectMask2D>();
    AddImage(outer->transform(), 10, 10, 50, 50);
    engine::GameObject* inner = Box(world, outer->transform(), 150, 150, 200, 200, "Inner");
    inner->AddComponent<RectMask2D>();
    AddImage(inner->transform(), 0, 0, 100, 100);
    AddImage(canvas->transform(), 0, 700, 50, 50);

    const UiDrawData& d = Build();
    ASSERT_EQ(d.cmds.size(), 4u);
    EXPECT_EQ(d.cmds[0].clip, (engine::Rect{0, 0, kW, kH}));
    EXPECT_EQ(d.cmds[1].clip, (engine::Rect{100, 100, 200, 200}));
    // The inner box starts at 100 + 150 = 250 and would reach 450, but the outer mask ends at 300,
    // which leaves 50 by 50. The image in it is 100 wide and still counts as one whole quad:
    // geometry that crosses a clip is kept, not cut.
    EXPECT_EQ(d.cmds[2].clip, (engine::Rect{250, 250, 50, 50}));  // the inner mask within the outer
    EXPECT_EQ(d.cmds[3].clip, (engine::Rect{0, 0, kW, kH}));
    for (const auto& c : d.cmds) EXPECT_EQ(c.indexCount, 6u);
}

TEST_F(UiDrawListTest, QuadsWhollyOutsideTheirMaskAreDropped) {
    engine::GameObject* list = Box(world, canvas->transform(), 0, 100, 200, 100, "List");
    list->AddComponent<RectMask2D>();
    // Rows of 40 from screen y 40 down: 80..120, 120..160 and 160..200 reach into the mask (100..200); the row
    // at 200..240 only touches its edge.
    engine::GameObject* content = Box(world, list->transform(), 0, -60, 200, 400, "Content");
    for (int i = 0; i < 10; ++i) AddImage(content->transform(), 0, i * 40.f, 200, 40);
    const UiDrawData& d = Build();
    ASSERT_EQ(d.cmds.size(), 1u);
    EXPECT_EQ(d.indices.size(), 3u * 6u);
    EXPECT_EQ(d.vertices.size(), 3u * 4u);
    for (const auto& v : d.vertices) {
        // The bound is 80, not the mask's 100, because the first row kept runs from 80 to 120 and
        // its vertices stay where they are; the clip rectangle hides the part above the mask.
        EXPECT_GE(v.y, 80.f);
        EXPECT_LE(v.y, 200.f);
    }
}

// The first canvas made has order 2 and the second 0, so creation order alone would give the wrong
// picture. The nested canvas leaves its parent's place altogether: order 5 puts it above both
// roots, order -1 below both.
TEST_F(UiDrawListTest, CanvasesDrawInSortOrderAndNestedOverrideCanvasesByTheirOwn) {
    canvas->sortingOrder = 2;
    AddImage(canvas->transform(), 0, 0, 10, 10, kRed);
    Canvas* second = world.CreateGameObject("Second")->AddComponent<Canvas>();
    second->sortingOrder = 0;
    AddImage(second->transform(), 0, 0, 10, 10, kGreen);
    engine::GameObject* nestedGo = Box(world, second->transform(), 0, 0, 100, 100, "Nested");
    auto* nested = nestedGo->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    AddImage(nestedGo->transform(), 0, 0, 10, 10, kBlue);
    // A nested canvas without override sorting draws in place with its parent.
    engine::GameObject* inPlace = Box(world, second->transform(), 0, 0, 100, 100, "InPlace");
    inPlace->AddComponent<Canvas>();
    AddImage(inPlace->transform(), 0, 0, 10, 10, kYellow);

    EXPECT_EQ(QuadColours(Build()), (std::vector<std::uint32_t>{kGreen, kYellow, kRed, kBlue}));
    nested->sortingOrder = -1;
    EXPECT_EQ(QuadColours(Build()), (std::vector<std::uint32_t>{kBlue, kGreen, kYellow, kRed}));
    nested->SetEnabled(false);  // a disabled canvas hides what it holds
    EXPECT_EQ(QuadColours(Build()), (std::vector<std::uint32_t>{kGreen, kYellow, kRed}));
}


// What a mask clips stays in its canvas's place: an overlay on a higher canvas covers it, whichever was
// made first and whether the canvases are roots or pages nested in one with override sorting.
TEST_F(UiDrawListTest, MaskedContentDrawsInItsCanvasOrder) {
    // nested puts the page and the overlay under the fixture's canvas instead of making them
    // roots; overlayFirst creates the overlay before the page; maskOnImage puts the mask and the
    // red graphic on the same object.
    struct Case {
        bool nested, overlayFirst, maskOnImage;
    };
    const Case cases[] = {
        {false, false, false}, {false, true, false}, {true, false, false},
        {true, true, false},   {true, false, true},  {false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "nested " << c.nested << " overlayFirst " << c.overlayFirst << " maskOnImage " << c.maskOnImage);
        auto makeCanvas = [&](const char* name, int order) {
            engine::GameObject* go = c.nested ? Box(world, canvas->transform(), 0, 0, kW, kH, name) : world.CreateGameObject(name);
            auto* cv = go->AddComponent<Canvas>();
            // Only the nested canvases need the override; without it they would draw in place with
            // their parent and their order would not count.
            cv->overrideSorting = c.nested;
            cv->sortingOrder = order;
            return cv;
        };
        auto makeOverlay = [&] {
            Canvas* overlay = makeCanvas("Overlay", 10);
            AddImage(overlay->transform(), 0, 0, kW, kH, kGreen);
            return overlay;
        };
        Canvas* overlay = c.overlayFirst ? makeOverlay() : nullptr;
        Canvas* page = makeCanvas("Page", 0);
        AddImage(page->transform(), 0, 0, 50, 50, kBlue);
        engine::GameObject* line = Box(world, page->transform(), 20, 100, 200, 60, "Line");
        if (c.maskOnImage) {
            line->AddComponent<RectMask2D>();
            line->AddComponent<Image>()->SetColor(FromRgba(kRed));
        } else {
            line->AddComponent<RectMask2D>();
            // The image runs from x 0 to 400 on screen while its mask covers 20 to 220, so it
            // sticks out on both sides and really depends on the clip.
            AddImage(line->transform(), -20, 0, 400, 60, kRed);
        }
        if (!overlay) overlay = makeOverlay();

        const UiDrawData& d = Build();
        // Blue and red belong to the page at order 0 and green to the overlay at order 10, so
        // green comes last even when it was created first.
        EXPECT_EQ(QuadColours(d), (std::vector<std::uint32_t>{kBlue, kRed, kGreen}));
        ASSERT_EQ(d.cmds.size(), 3u);
        EXPECT_EQ(d.cmds[1].clip, (engine::Rect{20, 100, 200, 60}));
        EXPECT_EQ(d.cmds[2].clip, (engine::Rect{0, 0, kW, kH}));
        // Both canvases go before the next case; the fixture's canvas stays, since it is the
        // parent in the nested cases.
        world.DestroyImmediate(page->gameObject());
        world.DestroyImmediate(overlay->gameObject());
    }
}
TEST_F(UiDrawListTest, GroupAlphaMultipliesIntoPremultipliedColoursAndZeroDrawsNothing) {
    struct Case {
        float outer, inner;
        bool ignoreParent;
        std::uint32_t want;  // 0: nothing drawn
    };
    const Case cases[] = {
        {1.f, 1.f, false, 0xFF0000FFu},
        {0.5f, 1.f, false, 0x80000080u},
        {0.5f, 0.5f, false, 0x40000040u},
        {0.f, 1.f, false, 0u},
        {1.f, 0.f, false, 0u},
        {0.f, 0.5f, true, 0x80000080u},  // the inner group ignores the outer one
    };
    for (const Case& c : cases) {
        engine::GameObject* outer = Box(world, canvas->transform(), 0, 0, 200, 200, "Outer");
        outer->AddComponent<CanvasGroup>()->alpha = c.outer;
        engine::GameObject* inner = Box(world, outer->transform(), 0, 0, 200, 200, "Inner");
        auto* g = inner->AddComponent<CanvasGroup>();
        g->alpha = c.inner;
        g->ignoreParentGroups = c.ignoreParent;
        AddImage(inner->transform(), 0, 0, 50, 50, kRed);
        AddText(inner->transform(), 0, 60, 200, 50, "Hi");
        const UiDrawData& d = Build();
        if (c.want == 0u) {
            // Neither the image nor the text may leave anything behind, not even fully transparent
            // vertices or an empty command.
            EXPECT_TRUE(d.vertices.empty()) << c.outer << " " << c.inner;
            EXPECT_TRUE(d.cmds.empty());
        } else {
            ASSERT_FALSE(d.vertices.empty());
            // The image comes before the text in the hierarchy, so vertex 0 is one of its corners.
            EXPECT_EQ(d.vertices[0].rgba, c.want) << c.outer << " " << c.inner;
        }
        world.DestroyImmediate(outer);
    }
}

// Nine-slicing splits the rectangle at the sprite's borders, giving three columns and three rows;
// the corners keep their size while the edges and the centre stretch.
TEST_F(UiDrawListTest, ASlicedSpriteIsNineQuadsWithUnscaledCorners) {
    const Sprite* rounded = builder.sprites().Find("RoundedRect");
    ASSERT_NE(rounded, nullptr);
    Image* image = AddImage(canvas->transform(), 100, 100, 200, 100, 0xFFFFFFFFu, rounded);
    image->type = Image::Type::Sliced;
    const UiDrawData& d = Build();
    EXPECT_EQ(d.indices.size(), 9u * 6u);
    // Column edges: the border (the radius plus its soft texel) from each side.
    std::vector<float> xs;
    // Quads side by side share exactly equal edge positions, so after sorting and removing
    // duplicates just the four column edges remain.
    for (const auto& v : d.vertices) xs.push_back(v.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    const float b = rounded->border.x;
    EXPECT_EQ(xs, (std::vector<float>{100.f, 100.f + b, 300.f - b, 300.f}));
    // The corner quads sample the sprite's corners in the atlas.
    AtlasRegion r = builder.SpriteRegion(rounded);
    const UiAtlas& atlas = builder.atlas();
    float minU = 1.f;
    for (const auto& v : d.vertices) minU = std::min(minU, v.u);
    EXPECT_FLOAT_EQ(minU, static_cast<float>(r.x) / atlas.width());

    image->fillCenter = false;
    // fillCenter is set as a plain field, so the image has to be told that its mesh is out of
    // date. Without the centre, eight of the nine quads are left.
    image->SetVerticesDirty();
    EXPECT_EQ(Build().indices.size(), 8u * 6u);
    // Too short for its edges: they shrink evenly, so the corners stay round (a pill).
    image->fillCenter = true;
    image->rectTransform()->SetSizeDelta({200.f, 30.f});
    const UiDrawData& squeezed = Build();
    float top = 1e9f, bottom = -1e9f, left = 1e9f;
    for (const auto& v : squeezed.vertices) top = std::min(top, v.y), bottom = std::max(bottom, v.y), left = std::min(left, v.x);
    EXPECT_FLOAT_EQ(bottom - top, 30.f);
    xs.clear();
    for (const auto& v : squeezed.vertices) xs.push_back(v.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ASSERT_EQ(xs.size(), 4u);
    // At a height of 30 the top and bottom borders get 15 each. The left and right ones shrink by
    // the same factor although the width of 200 has room for them, so the corner stays 15 by 15.
    EXPECT_FLOAT_EQ(xs[1] - xs[0], 15.f);
}

// Painting is put off until the first Build and then happens once per sprite. Both counted sprites
// are painted although the screen shows only text, so the whole library is packed, not just what
// is in use.
TEST_F(UiDrawListTest, SpritesArePaintedAtTheFirstFrameNotBeforeAndMeasuringNeedsNone) {
    // Declared before the builder, which is handed a plain pointer to it, so the library outlives
    // the builder.
    SpriteLibrary library;
    int painted = 0;
    for (const char* name : {"CountedA", "CountedB"})
        library.Add(name, 8, 8, 0.f, [&painted](paint::Painter& p) {
            ++painted;
            p.Fill([](paint::P) { return -1.f; }, {1.f, 1.f, 1.f, 1.f});
        });
    UiDrawListBuilder lazy(UiDrawListBuilder::Options{}, &library);
    Text* text = AddText(canvas->transform(), 10, 10, 300, 60, "Measured first");
    const engine::Vector2 size = engine::ui::TextMeasure::Measure(*text, 0.f);
    EXPECT_GT(size.x, 0.f);
    EXPECT_EQ(painted, 0);
    lazy.Build(world, kW, kH);
    EXPECT_EQ(painted, 2);
    lazy.Build(world, kW, kH);
    EXPECT_EQ(painted, 2);
    // The same measure as before the atlas was filled.
    EXPECT_EQ(engine::ui::TextMeasure::Measure(*text, 0.f), size);
}

TEST_F(UiDrawListTest, SpritesAddedOrRedrawnAfterTheFirstFrameArePackedAtTheNext) {
    AddText(canvas->transform(), 10, 10, 300, 60, "Glyphs first");
    const std::size_t textIndices = Build().indices.size();
    auto paint = [](std::uint32_t rgb) {
        // Here red is the high byte, as in 0xFF0000 for red, the reverse of the vertex colours at
        // the top.
        return [rgb](paint::Painter& p) {
            p.Fill([](paint::P) { return -1.f; }, {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, 1.f});
        };
    };
    // Added after a frame has already filled the atlas with glyphs, so the next Build has to make
    // room for it. The count of 6 more indices is the new image's quad; the text must come out
    // whole as well.
    const Sprite* late = builder.sprites().Add("LateTestPicture", 8, 8, 0.f, paint(0xFF0000));
    AddImage(canvas->transform(), 10, 100, 40, 40, 0xFFFFFFFFu, late);
    const UiDrawData& d = Build();
    EXPECT_EQ(d.indices.size(), textIndices + 6u);  // the text laid out again over the dropped glyphs
    const AtlasRegion r = builder.SpriteRegion(late);
    // An unknown sprite gets the placeholder's region, so a different region shows that this one
    // was really packed.
    ASSERT_NE(r, builder.SpriteRegion(builder.sprites().placeholder()));
    // Pixel (4, 4) of the 8 by 8 sprite, at 4 bytes per pixel. The pixel pointer and the width are
    // fetched on each call, so a repacked or resized atlas is read correctly.
    auto centre = [&] { return &builder.atlas().pixels()[((r.y + 4) * builder.atlas().width() + r.x + 4) * 4]; };
    EXPECT_EQ(centre()[0], 255);
    EXPECT_EQ(centre()[2], 0);
    // Adding under an existing name redraws that sprite, and the pointer returned by the first Add
    // still finds it.
    builder.sprites().Add("LateTestPicture", 8, 8, 0.f, paint(0x0000FF));
    Build();
    EXPECT_EQ(builder.SpriteRegion(late), r);  // the same size keeps its place
    EXPECT_EQ(centre()[0], 0);
    EXPECT_EQ(centre()[2], 255);
}

// The stray sprite has neither a texture nor a name the library knows. Two images over two builds
// look it up, yet only one warning is logged, so the log does not fill up frame by frame.
TEST_F(UiDrawListTest, UnknownSpritesDrawAsTheRoundedRectAndAreLoggedOnce) {
    LogCapture log;
    Sprite stray;
    stray.SetName("NoSuchSprite");
    AddImage(canvas->transform(), 0, 0, 50, 50, 0xFFFFFFFFu, &stray);
    AddImage(canvas->transform(), 60, 0, 50, 50, 0xFFFFFFFFu, &stray);
    Build();
    const UiDrawData& d = Build();
    ASSERT_EQ(d.cmds.size(), 1u);
    EXPECT_EQ(d.indices.size(), 12u);
    EXPECT_EQ(builder.SpriteRegion(&stray), builder.SpriteRegion(builder.sprites().placeholder()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("UI: unknown sprite \"NoSuchSprite\", drawn as a plain rounded rectangle"));
}

TEST_F(UiDrawListTest, CanvasScalerFitsTheDesignCanvasToTheWindowHeight) {
    // The fixture's canvas has no scaler, so it is replaced by a root that has one.
    world.DestroyImmediate(canvas->gameObject());
    engine::ui::Screen::SetResolution(540, 960);
    engine::GameObject* root = world.CreateGameObject("UIRoot");
    root->AddComponent<Canvas>();
    root->AddComponent<engine::ui::CanvasScaler>();
    // A full-width bar of the 1080-wide design canvas.
    AddImage(root->transform(), 0, 0, 1080, 96);
    // Calls the builder directly, because the fixture's Build() would pass 400 by 800. The scale
    // is 540 / 1080 = 0.5, so the bar's 1080 by 96 becomes 540 by 48.
    const UiDrawData& d = builder.Build(world, 540, 960);
    float maxX = 0.f, maxY = 0.f;
    for (const auto& v : d.vertices) maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
    EXPECT_FLOAT_EQ(maxX, 540.f);
    EXPECT_FLOAT_EQ(maxY, 48.f);
    // Text is laid out at the pixels it is shown at.
    Text* t = AddText(root->transform(), 0, 200, 1080, 100, "Score", 48);
    builder.Build(world, 540, 960);
    TextLayout layout;
    // Asks the text engine for the layout at the same scale: size 48 times 0.5 gives glyphs of 24
    // pixels, drawn at their final size instead of being shrunk from 48.
    builder.text().Layout(TextSettings::Of(*t, 0.5f), layout);
    ASSERT_FALSE(layout.runs.empty());
    EXPECT_EQ(layout.runs[0].pixelSize, 24);
}

TEST_F(UiDrawListTest, TextGlyphPixelsLandInsideTheTextRect) {
    // Seen through the CPU raster: lit pixels exist, and none fall outside the rect.
    AddText(canvas->transform(), 40, 100, 320, 120, "Hello 日本語 Привет", 36)->alignment = engine::ui::TextAnchor::MiddleCenter;
    engine::testing::UiSoftRaster raster(kW, kH);
    raster.Draw(Build());
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Faint pixels, up to 64 of 255 in the lowest byte, are not counted as lit.
            if ((raster.At(x, y) & 0xFF) <= 64) continue;
            bool in = x >= 40 && x < 360 && y >= 100 && y < 220;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

// The image's coordinates are worked out first, then the texts force the atlas to grow within the
// same Build. Coordinates are fractions of the atlas size: a sprite at x 64 has u 0.25 in a width
// of 256 but 0.125 in 512, so values from before the growth would sample the wrong place.
TEST(UiDrawListGrowthTest, AnAtlasThatGrowsMidFrameLeavesNoStaleUvs) {
    engine::ui::Screen::SetResolution(kW, kH);
    engine::World world;
    Canvas* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
    UiDrawListBuilder::Options options;
    options.atlasSize = 256;
    UiDrawListBuilder builder(options);
    const Sprite* rounded = builder.sprites().Find("RoundedRect");
    auto* image = Box(world, canvas->transform(), 0, 0, 100, 100, "Image")->AddComponent<Image>();
    image->SetSprite(rounded);
    // Drawn after the image: glyphs enough to grow the atlas while the frame is built.
    for (int i = 0; i < 6; ++i) {
        auto* t = Box(world, canvas->transform(), 0, 120.f + i * 100.f, kW, 100, "Text")->AddComponent<Text>();
        t->SetText("Съешь же ещё этих мягких французских булок 日本語のテキスト " + std::to_string(i));
        // Sizes run from 40 to 70 in steps of 6, so each text needs glyphs of its own size and
        // cannot reuse those of the one before.
        t->SetFontSize(40 + i * 6);
    }
    const int before = builder.atlas().width() * builder.atlas().height();
    const UiDrawData& d = builder.Build(world, kW, kH);
    // Makes sure the growth took place; without it the checks below would pass without testing
    // anything.
    ASSERT_GT(builder.atlas().width() * builder.atlas().height(), before);
    const AtlasRegion r = builder.SpriteRegion(rounded);
    float minU = 1.f, minV = 1.f;
    // The image is first in the hierarchy and a single quad, so it owns the first four vertices.
    for (int i = 0; i < 4; ++i) minU = std::min(minU, d.vertices[i].u), minV = std::min(minV, d.vertices[i].v);
    EXPECT_FLOAT_EQ(minU, static_cast<float>(r.x) / builder.atlas().width());
    EXPECT_FLOAT_EQ(minV, static_cast<float>(r.y) / builder.atlas().height());
    EXPECT_EQ(d.textures[0].width, builder.atlas().width());
    EXPECT_EQ(d.textures[0].height, builder.atlas().height());
    // This test does not use the fixture, so it resets the global state itself.
    engine::ui::CanvasUpdateRegistry::Clear();
    engine::ui::Screen::Reset();
}

// The scene mixes sliced sprites, a texture of its own, a mask, a group alpha and rich text, so
// each cache and reused buffer on those paths has to hold. Anything that allocates per frame on
// one of them makes the count nonzero.
TEST_F(UiDrawListTest, AnUnchangedScreenBuildsWithoutAllocating) {
    for (int i = 0; i < 20; ++i) {
        Image* image = AddImage(canvas->transform(), (i % 4) * 100.f, (i / 4) * 60.f, 90, 50, 0xFF336699u, builder.sprites().Find("RoundedRect"));
        image->type = Image::Type::Sliced;
    }
    OwnTexture own(Color{0.f, 1.f, 0.f, 1.f});
    AddImage(canvas->transform(), 0, 400, 64, 64, 0xFFFFFFFFu, &own.sprite);
    engine::GameObject* masked = Box(world, canvas->transform(), 0, 500, 400, 100, "Masked");
    masked->AddComponent<RectMask2D>();
    masked->AddComponent<CanvasGroup>()->alpha = 0.5f;
    for (int i = 0; i < 5; ++i) AddText(masked->transform(), 0, i * 30.f, 400, 30, "Line <color=#FF0000>" + std::to_string(i) + "</color> <sprite=0>");
    // The builds before the counter fill the caches and grow the buffers to their final size; only
    // the third build is measured.
    Build();
    Build();
    engine::testing::AllocationCounter counter;
    const UiDrawData& d = Build();
    EXPECT_EQ(counter.count(), 0u);
    // An empty frame would also allocate nothing, so this shows that the screen was really drawn.
    EXPECT_GT(d.indices.size(), 0u);
}

}  // namespace
}  // namespace engine::render::ui

namespace engine::render::ui {
namespace {

// The preview screen at the default window size: few draws; with TUNEWAY_UI_PREVIEW set to a file name it is
// written there as a PNG (drawn on the CPU) to look at.
TEST_F(UiDrawListTest, PreviewScreenBuildsInAFewDraws) {
    // The preview screen is built into the world from scratch, so the fixture's empty canvas is
    // removed first.
    world.DestroyImmediate(canvas->gameObject());
    engine::ui::Screen::SetResolution(540, 960);
    engine::testing::BuildUiPreviewScreen(world, builder.sprites());
    const UiDrawData& d = builder.Build(world, 540, 960);
    // Everything is on the atlas: one draw, and one more for the list's clip, which comes last.
    ASSERT_EQ(d.cmds.size(), 2u);
    EXPECT_EQ(d.cmds[1].clip, (engine::Rect{50.f, 590.f, 440.f, 140.f}));
    // The picture is drawn only on request; a normal run checks the draws and writes no file.
    if (const char* path = std::getenv("TUNEWAY_UI_PREVIEW")) {
        engine::testing::UiSoftRaster raster(540, 960);
        raster.Draw(d);
        EXPECT_TRUE(raster.WritePng(path));
    }
}

}  // namespace
}  // namespace engine::render::ui
