/*
 * Runs the real text engine on the installed DejaVu and Noto fonts and checks the numbers it
 * returns: quads, runs, line counts, block size and cached glyphs. Most tests go through the
 * fixture's Lay, which fills a TextSettings, calls Layout and returns the TextLayout by value, so
 * results of several calls can be compared side by side. GoogleTest builds a new fixture for every
 * test, so the glyph cache and atlas start empty and exact counts hold. Tests that need a small
 * atlas or a missing font build a second engine and lend it the fixture's sprite library.
 */
#include "engine/render/ui/TextEngine.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/UiAtlas.h"

namespace engine::render::ui {
namespace {

using engine::ui::Color32;
using engine::ui::TextAnchor;

class TextEngineTest : public ::testing::Test {
protected:
    TextEngineTest() : atlas(1024), text(atlas, sprites) {
        // Every sprite gets the same fixed region, so no sprite has to be packed before a layout.
        // Tests on sprite glyphs therefore look at position and size, not at texels.
        text.SetSpriteRegions([](const engine::ui::Sprite*) { return AtlasRegion{0, 0, 8, 8}; });
    }
    // pixelsPerUnit stays at its default of 1, so a font size of 36 is also a pixel size of 36 and
    // tests can compare the two directly.
    TextLayout Lay(std::string_view s, float size = 36.f, engine::Rect rect = {0, 0, 1000, 200}) {
        TextSettings t;
        t.text = s;
        t.fontSize = size;
        t.rect = rect;
        return Lay(t);
    }
    TextLayout Lay(const TextSettings& t) {
        TextLayout out;
        text.Layout(t, out);
        return out;
    }
    static std::vector<const TextQuad*> Glyphs(const TextLayout& l) {
        std::vector<const TextQuad*> out;
        for (const auto& q : l.quads) out.push_back(&q);
        return out;
    }

    // The engine takes the atlas and the sprite library by reference, so it stays declared after
    // both: members are built in this order and destroyed in reverse.
    UiAtlas atlas;
    SpriteLibrary sprites;
    TextEngine text;
};

TEST_F(TextEngineTest, CountsCharactersThatNoFaceHas) {
    if (!text.FaceAvailable(TextEngine::CjkRegular)) GTEST_SKIP() << "no CJK face installed";
    // The space after the escaped bytes in the last case is needed: a hex escape takes every hex
    // digit that follows, and b is one.
    const struct {
        const char* text;
        int missing;
    } cases[] = {
        {"Русский Ελληνικά Tiếng Việt", 0},
        {"日本語 한국어 繁體中文", 0},
        {"a\xF3\xBF\xBF\xBD b", 1},  // a private-use character
    };
    for (const auto& c : cases) EXPECT_EQ(Lay(c.text).missingGlyphs, c.missing) << c.text;
}

TEST_F(TextEngineTest, ColourIsAppliedPerClusterWithoutSplittingTheRun) {
    TextLayout l = Lay("ab<color=#FF0000>cd</color>ef");
    // Tags are not characters of the run, so the six letters count as 6 and the colour change in
    // the middle leaves one run.
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].charCount, 6);
    ASSERT_EQ(l.quads.size(), 6u);
    const Color32 white{255, 255, 255, 255}, red{255, 0, 0, 255};
    const Color32 want[] = {white, white, red, red, white, white};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.quads[i].color, want[i]) << i;
    // The colour tag takes the text's alpha with it.
    TextSettings half;
    // The colour tag is left open on purpose and holds to the end of the text. Its six digits
    // carry no alpha, so b gets green with the text's 128.
    half.text = "a<color=#00FF00>b";
    half.color = {255, 255, 255, 128};
    half.rect = {0, 0, 500, 100};
    TextLayout h = Lay(half);
    ASSERT_EQ(h.quads.size(), 2u);
    EXPECT_EQ(h.quads[1].color, (Color32{0, 255, 0, 128}));
}

TEST_F(TextEngineTest, SizeStartsARunAbsoluteOrPercent) {
    struct Case {
        const char* text;
        std::vector<int> pixelSizes;
    };
    // Sizes are worked out from the base of 36: 50% gives 18 and +12 gives 48, while 72 and 25 are
    // taken as they are. In the last case cspace and voffset start no run of their own, so only
    // the size change shows.
    const Case cases[] = {
        {"ab<size=72>cd</size>ef", {36, 72, 36}},
        {"12\n<size=50%>Perfect</size>", {36, 18}},
        {"<size=+12>x</size>y", {48, 36}},
        {"<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>3", {25, 36}},
    };
    for (const Case& c : cases) {
        TextLayout l = Lay(c.text);
        std::vector<int> got;
        for (const auto& r : l.runs) got.push_back(r.pixelSize);
        EXPECT_EQ(got, c.pixelSizes) << c.text;
    }
}

TEST_F(TextEngineTest, VoffsetRaisesAndCspaceWidensGlyphs) {
    TextLayout plain = Lay("AB");
    TextLayout raised = Lay("A<voffset=10>B</voffset>");
    TextLayout spaced = Lay("<cspace=10>A</cspace>B");
    ASSERT_EQ(plain.quads.size(), 2u);
    // Quads have y up, so raising B by 10 adds 10 to its top edge. A stands before the tag and
    // must not move.
    EXPECT_FLOAT_EQ(raised.quads[1].y1 - plain.quads[1].y1, 10.f);
    EXPECT_FLOAT_EQ(raised.quads[0].y1, plain.quads[0].y1);
    // The extra spacing is added after A, so it shows in where B starts.
    EXPECT_NEAR(spaced.quads[1].x0 - plain.quads[1].x0, 10.f, 1.f);
}

TEST_F(TextEngineTest, SpritePlaceholderAdvancesAndDrawsAnAtlasQuad) {
    TextLayout without = Lay("AB");
    TextLayout with = Lay("A<sprite=0>B");
    TextLayout named = Lay("A<sprite name=\"coin\">B");
    ASSERT_EQ(with.quads.size(), 3u);
    EXPECT_FALSE(with.quads[0].sprite);
    EXPECT_TRUE(with.quads[1].sprite);
    EXPECT_FALSE(with.quads[2].sprite);
    // About a square of the font size, between the letters.
    EXPECT_NEAR(with.quads[1].x1 - with.quads[1].x0, 36.f, 1.f);
    EXPECT_GE(with.quads[2].x0, with.quads[1].x1);
    EXPECT_GT(with.quads[2].x0 - without.quads[1].x0, 36.f);
    ASSERT_EQ(named.quads.size(), 3u);
    // Without a sprite sheet, index 0 is the sprite named coin, as the last test shows, so both
    // spellings must leave B at the same x.
    EXPECT_FLOAT_EQ(named.quads[2].x0, with.quads[2].x0);
    // A space tag advances without drawing.
    TextLayout gap = Lay("A<space=50>B");
    ASSERT_EQ(gap.quads.size(), 2u);
    EXPECT_NEAR(gap.quads[1].x0 - without.quads[1].x0, 50.f, 1.f);
}

TEST_F(TextEngineTest, GlyphsAreCachedByGlyphIndexNotCodepoint) {
    // Shaping turns "fi" into DejaVu Sans's ligature, the glyph of U+FB01: three characters, one glyph.
    const unsigned ligature = text.GlyphIndex(TextEngine::Regular, U'\uFB01');
    // Index 0 means the face lacks the character, which would make the cache lookups below
    // meaningless.
    ASSERT_NE(ligature, 0u);
    TextLayout l = Lay("fi");
    EXPECT_EQ(l.quads.size(), 1u);
    Lay("\uFB01");
    // A count of 1 after both layouts shows that the two letters and the single character U+FB01
    // ended in the same entry.
    EXPECT_EQ(text.cachedGlyphCount(), 1u);
    EXPECT_NE(text.CachedGlyph(TextEngine::Regular, ligature, 36), nullptr);
    // The same glyph at another size is another entry.
    Lay("fi", 48.f);
    EXPECT_EQ(text.cachedGlyphCount(), 2u);
    EXPECT_NE(text.CachedGlyph(TextEngine::Regular, ligature, 48), nullptr);
}

TEST_F(TextEngineTest, EachCharacterTakesTheFirstFaceOfTheChainThatHasIt) {
    struct Case {
        const char* text;
        const char* font;
        std::vector<int> faces;
    };
    // A run ends wherever the face changes. In the bold case the space after the closing tag is a
    // regular character of its own, which gives the middle run.
    const Case cases[] = {
        {"日本語", "DejaVuSans", {TextEngine::CjkRegular}},
        {"Привет", "DejaVuSans", {TextEngine::Regular}},
        {"Play 日本語", "DejaVuSans", {TextEngine::Regular, TextEngine::CjkRegular}},
        {"<b>Go</b> 中文", "DejaVuSans", {TextEngine::Bold, TextEngine::Regular, TextEngine::CjkRegular}},
        {"Play 日本語", "NotoSansCJK", {TextEngine::CjkRegular}},  // Noto has Latin too
    };
    for (const Case& c : cases) {
        TextSettings t;
        t.text = c.text;
        t.font = c.font;
        t.fontSize = 36;
        t.rect = {0, 0, 1000, 100};
        std::vector<int> got;
        for (const auto& r : Lay(t).runs) got.push_back(r.face);
        EXPECT_EQ(got, c.faces) << c.text;
    }
}

TEST_F(TextEngineTest, LinesWrapAtWordsOrBetweenCjkCharactersAndAlign) {
    TextSettings t;
    t.text = "one two three four";
    t.fontSize = 36;
    // The rect is x, y, width, height, so it spans -100 to 100 across and -200 to 200 upwards. The
    // bounds checked below come from these numbers.
    t.rect = {-100, -200, 200, 400};
    t.alignment = TextAnchor::UpperCenter;
    TextLayout l = Lay(t);
    EXPECT_GE(l.lineCount, 2);
    for (const auto& q : l.quads) {
        EXPECT_GE(q.x0, -100.f);
        EXPECT_LE(q.x1, 100.f);
        EXPECT_LE(q.y1, 200.f);
    }
    EXPECT_LE(l.width, 200.f);
    // Centred lines: the block's glyphs are about as far from each side.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& q : l.quads) minX = std::min(minX, q.x0), maxX = std::max(maxX, q.x1);
    // Compares the left margin with the right one: glyphs from -80 to 75 would give 20 and 25,
    // well within the 30 allowed.
    EXPECT_NEAR(minX + 100.f, 100.f - maxX, 30.f);

    // There are no spaces to break at. The 23 full-width characters at about 36 units each need
    // some 828 units, so a width of 200 forces several lines.
    t.text = "日本語のテキストは空白がなくても折り返します。";
    TextLayout cjk = Lay(t);
    EXPECT_GE(cjk.lineCount, 3);
    for (const auto& q : cjk.quads) EXPECT_LE(q.x1, 101.f);
    // Overflow: one line however long.
    t.wrap = false;
    EXPECT_EQ(Lay(t).lineCount, 1);
    // Newlines always break.
    EXPECT_EQ(Lay("a\nb\n\nc").lineCount, 4);
}

TEST_F(TextEngineTest, BestFitShrinksALongTextIntoItsRectAndKeepsAShortOneLarge) {
    TextSettings t;
    t.text = "Получите больше монет, чтобы открыть новые песни и скины";
    t.fontSize = 48;
    t.rect = {0, 0, 300, 120};
    t.bestFit = true;
    t.bestFitMin = 10;
    t.bestFitMax = 48;
    TextLayout l = Lay(t);
    EXPECT_LT(l.fontSize, 48.f);
    EXPECT_GE(l.fontSize, 10.f);
    EXPECT_LE(l.height, 120.f);
    EXPECT_LE(l.width, 300.f);
    t.text = "OK";
    // A short text must come out at exactly bestFitMax, not merely at some size that fits.
    EXPECT_EQ(Lay(t).fontSize, 48.f);
    // Truncation drops the lines below the rect.
    TextSettings cut;
    cut.text = "a\nb\nc\nd\ne";
    cut.fontSize = 36;
    cut.rect = {0, 0, 200, 90};
    cut.truncate = true;
    TextLayout c = Lay(cut);
    // Five lines of 36-unit text need about 180 units or more and the rect is 90 high, so at least
    // one letter has to go.
    EXPECT_LT(c.quads.size(), 5u);
    for (const auto& q : c.quads) EXPECT_GE(q.y0, -1.f);
}

TEST_F(TextEngineTest, AtlasGrowthKeepsEarlierGlyphsWhereTheyWere) {
    UiAtlas small(64, 4096, 1);
    TextEngine engine(small, sprites);
    TextLayout first;
    TextSettings t;
    t.text = "Ag";
    t.fontSize = 40;
    t.rect = {0, 0, 400, 100};
    engine.Layout(t, first);
    ASSERT_EQ(first.quads.size(), 2u);
    // Copied by value, as the region is compared again after the later layouts.
    const AtlasRegion a = first.quads[0].uv;
    // Reads the atlas afresh on each call and uses its current width as the row length, so it
    // still finds the region after growth. In an atlas 128 wide, a region at x 2, y 3 starts at
    // byte (3 × 128 + 2) × 4 = 1544.
    auto copy = [&](const AtlasRegion& r) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width * 4; ++x) out.push_back(small.pixels()[(static_cast<std::size_t>(r.y + y) * small.width() + r.x) * 4 + x]);
        return out;
    };
    // Must be taken before the long text is laid out, since that layout makes the atlas grow.
    const std::vector<std::uint8_t> before = copy(a);
    const int widthBefore = small.width();
    TextLayout more;
    t.text = "The quick brown fox jumps over the lazy dog 0123456789 Съешь же ещё этих мягких булок 日本語のテキスト";
    t.rect = {0, 0, 4000, 100};
    engine.Layout(t, more);
    EXPECT_GT(small.growCount(), 0);
    EXPECT_GT(small.width() * small.height(), widthBefore * widthBefore);
    // Generation 0 means no glyphs were dropped: the room came from growth alone, so quads from
    // earlier layouts still point at the right texels.
    EXPECT_EQ(small.generation(), 0u);
    EXPECT_EQ(copy(a), before);
    // Laid out again, the glyph keeps its texels.
    TextLayout again;
    t.text = "Ag";
    engine.Layout(t, again);
    EXPECT_EQ(again.quads[0].uv, a);
}

TEST_F(TextEngineTest, AFullAtlasDropsItsGlyphsAndKeepsItsSprites) {
    // Starting size and limit are both 64, so the atlas cannot grow. Twenty-six capitals at 30
    // pixels do not fit at once, which forces a drop in the middle of one layout.
    UiAtlas tiny(64, 64, 1);
    auto sprite = tiny.Allocate(20, 20);
    ASSERT_TRUE(sprite);
    std::vector<std::uint8_t> red(20 * 20 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    tiny.Write(*sprite, red.data(), 20 * 4);
    // The mark comes after the sprite is allocated and written, so the sprite counts as content to
    // keep when glyphs are dropped.
    tiny.SetMark();
    TextEngine engine(tiny, sprites);
    TextSettings t;
    t.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    t.fontSize = 30;
    t.rect = {0, 0, 4000, 100};
    TextLayout l;
    engine.Layout(t, l);
    EXPECT_GT(tiny.generation(), 0u);
    // Reads the red byte of the sprite's first texel, which was written as 255 and must outlive
    // the drop.
    EXPECT_EQ(tiny.pixels()[(static_cast<std::size_t>(sprite->y) * tiny.width() + sprite->x) * 4], 255);
    // What was laid out last is in the atlas now.
    ASSERT_FALSE(l.quads.empty());
    const AtlasRegion& last = l.quads.back().uv;
    EXPECT_EQ(engine.CachedGlyph(l.runs[0].face, engine.GlyphIndex(l.runs[0].face, U'Z'), 30) != nullptr, true);
    EXPECT_LE(last.x + last.width, tiny.width());
}

TEST_F(TextEngineTest, AMissingFontFileIsOneErrorNamingItsPath) {
    // Created before the engine, so an error is caught whether it is logged on construction or on
    // first use.
    LogCapture log;
    FontFiles files;
    files.regular = "/nonexistent/fonts/Missing.ttf";
    TextEngine engine(atlas, sprites, files);
    TextSettings t;
    t.text = "Hello";
    t.fontSize = 36;
    t.rect = {0, 0, 400, 100};
    TextLayout l;
    engine.Layout(t, l);
    // The second layout shows that a failed load is remembered: the log must still hold exactly
    // one error.
    engine.Layout(t, l);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"UI text: font file missing: /nonexistent/fonts/Missing.ttf"}));
    // The next face of the chain takes over.
    ASSERT_FALSE(l.runs.empty());
    EXPECT_EQ(l.runs[0].face, TextEngine::CjkRegular);
    EXPECT_EQ(l.quads.size(), 5u);
}

TEST_F(TextEngineTest, UnknownTagsStayTextAndPlainTextIsNotParsed) {
    // The unknown tags are drawn as they stand: three characters, one and four make 8 quads. The
    // bold tag has the same lengths, so 8 below means unparsed and 1 means parsed.
    EXPECT_EQ(Lay("<u>x</u>").quads.size(), 8u);
    TextSettings t;
    t.text = "<b>x</b>";
    t.richText = false;
    t.rect = {0, 0, 400, 100};
    EXPECT_EQ(Lay(t).quads.size(), 8u);
    EXPECT_EQ(Lay("<b>x</b>").quads.size(), 1u);
}

TEST_F(TextEngineTest, SpriteIndexReadsTheTextsOwnSheet) {
    std::vector<std::string> drawn;
    // Replaces the fixture's function to record which sprites the layout asks for, and in what
    // order.
    text.SetSpriteRegions([&](const engine::ui::Sprite* s) {
        drawn.push_back(s->name());
        return AtlasRegion{0, 0, 8, 8};
    });
    TextSettings t;
    t.text = "<sprite=7><sprite=10>";
    t.fontSize = 60.f;
    t.rect = {0, 0, 1000, 200};
    t.spriteAsset = "CountDown";
    TextLayout l = Lay(t);
    ASSERT_EQ(l.quads.size(), 2u);
    // The index is joined to the sheet's name, so 7 in CountDown becomes CountDown_7. The exact
    // list also shows one request per sprite tag.
    EXPECT_EQ(drawn, (std::vector<std::string>{"CountDown_7", "CountDown_10"}));
    // Two digits are about twice as wide as one.
    EXPECT_GT(l.quads[1].x1 - l.quads[1].x0, 1.8f * (l.quads[0].x1 - l.quads[0].x0));
    for (int d = 0; d <= 10; ++d) EXPECT_NE(sprites.Glyph("CountDown", d), sprites.placeholder()) << d;
    // Emptied so that the next comparison sees only the sprite of the text without a sheet.
    drawn.clear();
    t.spriteAsset = {};
    t.text = "<sprite=0>";
    Lay(t);
    EXPECT_EQ(drawn, std::vector<std::string>{"coin"});
    // A font tag is read and dropped; a line-break tag breaks the line.
    EXPECT_EQ(Lay("<font=\"DejaVuSans\" material=\"DejaVuSans_Outline\">ab").quads.size(), 2u);
    EXPECT_EQ(Lay("a<br>b").lineCount, 2);
}

}  // namespace
}  // namespace engine::render::ui
