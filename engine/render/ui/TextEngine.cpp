/*
 * Turns a text with tags into textured quads placed inside a rectangle. Parse splits the text into
 * characters and styles, ShapeAndBreak shapes them with HarfBuzz into items and groups these into
 * lines, and Emit places the lines and fetches glyph bitmaps from the atlas. The steps pass their
 * results on in member vectors that the next text overwrites, so their order matters and one
 * engine handles one text at a time. Faces are opened on first use, and glyph bitmaps are cached
 * until the atlas changes generation. Shaping works in pixels; results are divided by
 * pixelsPerUnit.
 */
#include "engine/render/ui/TextEngine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/reflect/Value.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/RichText.h"

namespace engine::render::ui {

using engine::ui::Color32;
using engine::ui::RichTextToken;
using engine::ui::TextAnchor;

namespace {

FT_Library Ft(void* p) { return static_cast<FT_Library>(p); }
hb_buffer_t* Hb(void* p) { return static_cast<hb_buffer_t*>(p); }

// Joins the payload bits of one sequence: E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C, which is U+20AC.
// For a length outside 1 to 4 it sets `len` to 1, so the caller's loop still moves forward.
char32_t DecodeUtf8(std::string_view s, std::size_t at, std::size_t& len) {
    len = Utf8SequenceLength(s, at);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    switch (len) {
        case 1: return p[0];
        case 2: return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        case 3: return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        case 4: return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        default: len = 1; return 0xFFFD;  // a stray byte shows as the replacement character
    }
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000; }

// Marks and joiners stay in the face of the character they attach to.
bool Attaches(char32_t c) {
    // Combining marks, variation selectors and the zero-width joiner and non-joiner.
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D ||
           c == 0x200C;
}

// Scripts written without spaces: a line may break next to any of their characters.
bool BreaksAnywhere(char32_t c) {
    // Hangul syllables, from U+AC00, lie outside these ranges, so Korean words are not split here.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool NoBreakBefore(char32_t c) {
    // Closing punctuation and small kana may not start a line.
    static constexpr std::u32string_view kSet = U",.!?;:)]}%、。，．・：；？！ー）」』】〉》〕ゃゅょっャュョッぁぃぅぇぉァィゥェォ…";
    return kSet.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
    // Opening brackets may not end a line.
    static constexpr std::u32string_view kSet = U"([{（「『【〈《〔";
    return kSet.find(c) != std::u32string_view::npos;
}

constexpr float kMaxLength = 10000.f;

// A length in a tag: plain units, "em" (of the current size) or "%" (of `percentOf`).
std::optional<float> Length(std::string_view v, float em, float percentOf) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    // With an em of 20, "1.5em" gives 30; with a `percentOf` of 40, "50%" gives 20; "12px" and
    // "12" both give 12.
    float scale = 1.f;
    bool percent = false;
    if (v.size() >= 2 && v.substr(v.size() - 2) == "em") {
        scale = em;
        v.remove_suffix(2);
    } else if (v.size() >= 2 && v.substr(v.size() - 2) == "px") {
        v.remove_suffix(2);
    } else if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    auto f = reflect::ParseFloat(v);
    // Infinity and NaN are refused here because clamp would let a NaN through into the layout.
    if (!f || !std::isfinite(*f)) return std::nullopt;
    // Texts can come from outside (song titles): keep lengths where layout stays finite.
    return std::clamp(percent ? *f / 100.f * percentOf : *f * scale, -kMaxLength, kMaxLength);
}

// Stands in codepoints_ for a sprite, which keeps that array in step with chars_.
constexpr char32_t kObject = 0xFFFC;
// The largest glyph rasterised: bigger than any screen needs, small enough that no tag can fill the atlas.
constexpr int kMaxPixelSize = 512;

}  // namespace

// One font file. An entry whose `ft` is null records a failed load. The three metrics belong to
// `px`, and Use overwrites them when it switches size, so read them right after calling it.
struct TextEngine::FaceData {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    int px = 0;
    float ascender = 0.f, descender = 0.f, height = 0.f;  // at px, in pixels (descender below zero)
};

// Sizes and offsets are fractions of the text's size, so best fit can try many sizes after a
// single Parse.
struct TextEngine::Style {
    Color32 color;
    float size;     // relative to the text's size
    bool bold;
    float voffset;  // relative to the text's size
    float cspace;   // relative to the text's size
};

// One parsed character, newline, sprite or gap. chars_ and codepoints_ have the same length and
// share their indices.
struct TextEngine::Char {
    enum Kind : std::uint8_t { Glyph, Newline, Sprite, Space };
    Kind kind;
    std::uint16_t style;
    float space;  // Space: width relative to the text's size
    const engine::ui::Sprite* sprite;
};

// One shaped glyph, or a single sprite, gap or newline. Items and characters need not match one to
// one: a ligature is one item for several characters, and several glyphs can share a cluster.
struct TextEngine::Item {
    Char::Kind kind;
    int face, px;
    unsigned gid;
    float advance, xoff, yoff;  // pixels
    int cluster;                // index into chars_
};

// `begin` and `end` form a half-open range of items_. The width leaves out trailing spaces so that
// they do not shift centred or right-aligned lines.
struct TextEngine::Line {
    int begin, end;  // items
    float width;     // without trailing spaces
    float ascent, descent, height;
};

// Takes a snapshot of the component's fields, so that layout itself works from the settings alone.
TextSettings TextSettings::Of(const engine::ui::Text& t, float pixelsPerUnit) {
    TextSettings s;
    s.text = t.text();
    s.richText = t.supportRichText;
    s.fontSize = static_cast<float>(t.fontSize());
    s.font = t.font;
    s.spriteAsset = t.spriteAsset;
    s.alignment = t.alignment;
    s.lineSpacing = t.lineSpacing;
    s.wrap = t.horizontalOverflow == engine::ui::HorizontalWrapMode::Wrap;
    s.truncate = t.verticalOverflow == engine::ui::VerticalWrapMode::Truncate;
    s.bestFit = t.resizeTextForBestFit;
    s.bestFitMin = t.resizeTextMinSize;
    s.bestFitMax = t.resizeTextMaxSize;
    s.color = Color32::From(t.color());
    auto* rt = t.rectTransform();
    s.rect = rt ? rt->rect() : engine::Rect{};
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

TextEngine::TextEngine(UiAtlas& atlas, SpriteLibrary& sprites, FontFiles files)
    : atlas_(atlas), sprites_(sprites), files_(std::move(files)) {
    FT_Library lib = nullptr;
    // Without FreeType library_ stays unset, LoadFace then fails for each face, and texts lay out
    // without glyphs.
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
    else engine::Log::Error("UI text: FreeType could not start");
    buffer_ = hb_buffer_create();
    glyphGeneration_ = atlas_.generation();
}

TextEngine::~TextEngine() {
    for (auto& f : faces_) {
        if (!f) continue;
        // The order matters: the HarfBuzz font holds a reference to the FreeType face, and the
        // faces have to go before the library that made them.
        if (f->hb) hb_font_destroy(f->hb);
        if (f->ft) FT_Done_Face(f->ft);
    }
    hb_buffer_destroy(Hb(buffer_));
    if (library_) FT_Done_FreeType(Ft(library_));
}

const char* TextEngine::FaceName(int face) {
    switch (face) {
        case Regular: return "DejaVuSans";
        case Bold: return "DejaVuSans-Bold";
        case CjkRegular: return "NotoSansCJK-Regular";
        case CjkBold: return "NotoSansCJK-Bold";
        default: return "?";
    }
}

bool TextEngine::LoadFace(int face) {
    if (faces_[face]) return faces_[face]->ft != nullptr;
    // The empty entry is stored before loading is tried, so a missing or broken font is reported
    // once and later calls return false straight away.
    faces_[face] = std::make_unique<FaceData>();
    const std::string& path = face == Regular ? files_.regular : face == Bold ? files_.bold : face == CjkRegular ? files_.cjkRegular : files_.cjkBold;
    if (!library_) return false;
    // Opening the file first only serves the log: it tells a missing file from one FreeType cannot
    // read.
    if (!std::ifstream(path, std::ios::binary)) {
        engine::Log::Error("UI text: font file missing: " + path);
        return false;
    }
    FT_Face ft = nullptr;
    // In the CJK collection the first face is the Japanese cut.
    if (FT_New_Face(Ft(library_), path.c_str(), 0, &ft) != 0) {
        engine::Log::Error("UI text: font file unreadable: " + path);
        return false;
    }
    faces_[face]->ft = ft;
    // This variant takes its own reference to the face, which is why the destructor releases both.
    faces_[face]->hb = hb_ft_font_create_referenced(ft);
    return true;
}

bool TextEngine::FaceAvailable(int face) { return face >= 0 && face < kFaceCount && LoadFace(face); }

unsigned TextEngine::GlyphIndex(int face, char32_t cp) {
    // 0 is FreeType's index for a character the face lacks; a face that cannot be loaded gives the
    // same answer.
    if (!FaceAvailable(face)) return 0;
    return FT_Get_Char_Index(faces_[face]->ft, cp);
}

// Returns the face set to `px`, or null if it cannot be loaded. All sizes share one FreeType face,
// so shaping and rasterising both call this first.
TextEngine::FaceData* TextEngine::Use(int face, int px) {
    if (!FaceAvailable(face)) return nullptr;
    FaceData* f = faces_[face].get();
    if (f->px != px) {
        FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(px));
        // HarfBuzz keeps its own copy of the scale; without this call it would go on using the
        // previous size's advances.
        hb_ft_font_changed(f->hb);
        f->px = px;
        // FreeType's metrics are in 1/64 pixel: 1216 is 19 pixels.
        f->ascender = f->ft->size->metrics.ascender / 64.f;
        f->descender = f->ft->size->metrics.descender / 64.f;
        f->height = f->ft->size->metrics.height / 64.f;
    }
    return f;
}

int TextEngine::PickFace(char32_t cp, bool bold, bool cjkFirst, int previous) {
    // Marks stay with their base; a blank stays in the face before it when that has the blank's weight.
    const bool previousBold = previous == Bold || previous == CjkBold;
    // Staying in the previous face keeps a mark in the same shaping run as its base, and keeps
    // blanks from splitting a run.
    if (previous >= 0 && (Attaches(cp) || (IsSpace(cp) && previousBold == bold))) return previous;
    // Faces in order of preference. Bold text with CJK first tries CjkBold, Bold, CjkRegular, then
    // Regular.
    int chain[4];
    int n = 0;
    int latin = bold ? Bold : Regular, cjk = bold ? CjkBold : CjkRegular;
    if (cjkFirst) chain[n++] = cjk, chain[n++] = latin;
    else chain[n++] = latin, chain[n++] = cjk;
    // A missing bold cut falls back to the regular one.
    if (bold) chain[n++] = cjkFirst ? CjkRegular : Regular, chain[n++] = cjkFirst ? Regular : CjkRegular;
    // The first face that has the character wins. If none has it, the first one that loads is used
    // and shows its missing-glyph shape; -1 means that no face loads.
    for (int i = 0; i < n; ++i)
        if (GlyphIndex(chain[i], cp) != 0) return chain[i];
    for (int i = 0; i < n; ++i)
        if (FaceAvailable(chain[i])) return chain[i];
    return -1;
}

const AtlasRegion* TextEngine::CachedGlyph(int face, unsigned gid, int px) const {
    // Built like the key in GetGlyph: face from bit 56, pixel size from bit 32, glyph index below.
    // Face 1 at 32 pixels with glyph 5 gives 0x0100002000000005. The two have to change together.
    auto it = glyphs_.find((static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(px) << 32) | gid);
    return it == glyphs_.end() ? nullptr : &it->second.region;
}

// Returns the glyph's bitmap placement, rasterising it on first use, or null when there is no face
// or no room. Use the result before asking for another glyph, since that call may clear the cache.
const TextEngine::Glyph* TextEngine::GetGlyph(int face, unsigned gid, int px) {
    // A new generation means that the atlas regions stored here no longer hold these glyphs.
    if (glyphGeneration_ != atlas_.generation()) {
        glyphs_.clear();
        glyphGeneration_ = atlas_.generation();
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(px) << 32) | gid;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    FaceData* f = Use(face, px);
    if (!f) return nullptr;
    // A glyph without a bitmap, such as a space, is cached as well, with an empty region, so it is
    // not loaded again each time.
    Glyph g;
    if (FT_Load_Glyph(f->ft, gid, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 && FT_Render_Glyph(f->ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->ft->glyph->bitmap;
        g.left = f->ft->glyph->bitmap_left;
        g.top = f->ft->glyph->bitmap_top;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            auto r = atlas_.Allocate(static_cast<int>(bm.width), static_cast<int>(bm.rows));
            if (!r) {
                // Full at its largest: drop every glyph and start over; the caller lays out again.
                atlas_.ForgetSinceMark();
                glyphs_.clear();
                // Taking over the new generation here keeps the next call from clearing the glyph
                // about to be added.
                glyphGeneration_ = atlas_.generation();
                r = atlas_.Allocate(static_cast<int>(bm.width), static_cast<int>(bm.rows));
                if (!r) return nullptr;
            }
            atlas_.WriteCoverage(*r, bm.buffer, bm.pitch);
            g.region = *r;
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Fills chars_, codepoints_ and styles_ from the text. Characters refer to styles by index, so
// styles are only ever appended during a parse.
void TextEngine::Parse(const TextSettings& s) {
    chars_.clear();
    codepoints_.clear();
    styles_.clear();
    // Tag lengths are divided by this, so it must not be zero.
    const float base = s.fontSize > 0.f ? s.fontSize : 1.f;
    Style current{s.color, 1.f, false, 0.f, 0.f};
    styles_.push_back(current);
    // Stacks of what each open tag replaced.
    Color32 colourStack[16];
    float sizeStack[16], voffsetStack[16], cspaceStack[16];
    // Each count is the depth of its stack, and a closing tag at depth zero is ignored. Bold has
    // only two states, so counting the open tags is enough: text between an inner and an outer
    // closing tag stays bold.
    int colours = 0, sizes = 0, voffsets = 0, cspaces = 0, bolds = 0;
    // Appends a style only when something differs, so a tag that changes nothing adds no entry.
    auto restyle = [&] {
        if (!(styles_.back().color == current.color && styles_.back().size == current.size && styles_.back().bold == current.bold &&
              styles_.back().voffset == current.voffset && styles_.back().cspace == current.cspace))
            styles_.push_back(current);
    };
    auto push = [&](Char::Kind kind, char32_t cp, float space, const engine::ui::Sprite* sprite) {
        // The index has 16 bits; once there are more styles than that, further characters use
        // number 65535.
        chars_.push_back({kind, static_cast<std::uint16_t>(std::min<std::size_t>(styles_.size() - 1, 0xFFFF)), space, sprite});
        codepoints_.push_back(cp);
    };
    auto text = [&](std::string_view t) {
        for (std::size_t i = 0; i < t.size();) {
            std::size_t len = 1;
            char32_t cp = DecodeUtf8(t, i, len);
            i += len;
            // Dropping the carriage return makes a CR LF pair one line break.
            if (cp == '\r') continue;
            push(cp == '\n' ? Char::Newline : Char::Glyph, cp, 0.f, nullptr);
        }
    };
    // Without rich text the tags show as written.
    if (!s.richText) {
        text(s.text);
        return;
    }
    auto is = [](std::string_view a, const char* b) {
        if (a.size() != std::strlen(b)) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    engine::ui::ReadRichText(s.text, [&](const RichTextToken& t) {
        if (t.kind == RichTextToken::Kind::Text) {
            text(t.text);
            return;
        }
        const float em = current.size * base;
        if (is(t.name, "color")) {
            if (t.closing) {
                if (colours > 0) current.color = colourStack[--colours];
            } else if (auto c = reflect::ParseHtmlColor(t.value)) {
                if (colours < 16) colourStack[colours++] = current.color;
                Color32 c32 = Color32::From(*c);
                // Scaled by the text's own alpha, so fading the text fades its coloured parts too:
                // a tag alpha of 255 with a text alpha of 128 gives 128.
                c32.a = static_cast<std::uint8_t>(c32.a * s.color.a / 255);
                current.color = c32;
            }
        } else if (is(t.name, "size")) {
            if (t.closing) {
                if (sizes > 0) current.size = sizeStack[--sizes];
            } else {
                // A percentage refers to the text's size, em to the current one, and a leading
                // sign is relative to the current one. With a text size of 40 and a current size
                // of 60, "50%" gives 20, "0.5em" gives 30 and "+10" gives 70. A result of zero or
                // below is ignored.
                std::string_view v = t.value;
                std::optional<float> units;
                if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
                    if (auto d = Length(v.substr(1), em, base)) units = em + (v.front() == '-' ? -*d : *d);
                } else {
                    units = Length(v, em, base);
                }
                if (units && *units > 0.f) {
                    if (sizes < 16) sizeStack[sizes++] = current.size;
                    current.size = *units / base;
                }
            }
        } else if (is(t.name, "voffset")) {
            if (t.closing) {
                if (voffsets > 0) current.voffset = voffsetStack[--voffsets];
            } else if (auto d = Length(t.value, em, em)) {
                if (voffsets < 16) voffsetStack[voffsets++] = current.voffset;
                current.voffset = *d / base;
            }
        } else if (is(t.name, "cspace")) {
            if (t.closing) {
                if (cspaces > 0) current.cspace = cspaceStack[--cspaces];
            } else if (auto d = Length(t.value, em, em)) {
                if (cspaces < 16) cspaceStack[cspaces++] = current.cspace;
                current.cspace = *d / base;
            }
        } else if (is(t.name, "b")) {
            bolds = std::max(0, bolds + (t.closing ? -1 : 1));
            current.bold = bolds > 0;
        } else if (is(t.name, "space")) {
            if (!t.closing)
                if (auto d = Length(t.value, em, em)) {
                    restyle();
                    push(Char::Space, ' ', *d / base, nullptr);
                }
        } else if (is(t.name, "br")) {
            if (!t.closing) push(Char::Newline, '\n', 0.f, nullptr);
        } else if (is(t.name, "sprite")) {
            if (t.closing) return;
            const engine::ui::Sprite* sprite = nullptr;
            int index = 0;
            // A value that starts with a number wins, then the name attribute, then the index
            // attribute, then the value as a name. With the sheet "CountDown" the value 7 finds
            // "CountDown_7".
            if (!t.value.empty() && std::from_chars(t.value.data(), t.value.data() + t.value.size(), index).ec == std::errc{}) {
                sprite = s.spriteAsset.empty() ? sprites_.Glyph(index) : sprites_.Glyph(s.spriteAsset, index);
            } else if (auto name = engine::ui::RichTextAttribute(t.attributes, "name")) {
                sprite = sprites_.Resolve(*name);
            } else if (auto idx = engine::ui::RichTextAttribute(t.attributes, "index")) {
                int i = 0;
                std::from_chars(idx->data(), idx->data() + idx->size(), i);
                sprite = sprites_.Glyph(i);
            } else if (!t.value.empty()) {
                sprite = sprites_.Resolve(t.value);
            }
            if (sprite) {
                restyle();
                push(Char::Sprite, kObject, 0.f, sprite);
            }
        }
        // <i>, <material>, <font> and <quad> are read and have no look of their own here.
        restyle();
    });
}

// Shapes the parsed text at `size`, splits it into lines and tells whether it fits the rectangle.
// It rebuilds items_ and lines_ on each call and needs only Parse beforehand, so best fit can call
// it repeatedly. `out` may be null.
bool TextEngine::ShapeAndBreak(const TextSettings& s, float size, bool recordRuns, TextLayout* out) {
    items_.clear();
    lines_.clear();
    const float scale = s.pixelsPerUnit > 0.f ? s.pixelsPerUnit : 1.f;
    const bool cjkFirst = s.font.find("Noto") != std::string_view::npos || s.font.find("CJK") != std::string_view::npos;
    const int n = static_cast<int>(chars_.size());
    // A text size of 28, a style of 0.5 and a scale of 1.5 give 21 pixels. The cap of 1e6 comes
    // before lround so that a huge size cannot overflow the integer.
    auto pxOf = [&](const Style& st) { return std::clamp(static_cast<int>(std::lround(std::min(size * st.size * scale, 1e6f))), 1, kMaxPixelSize); };

    // Itemise: runs of glyph characters in one face, size and weight; everything else is an item of its own.
    int previousFace = -1;
    for (int i = 0; i < n;) {
        const Char& c = chars_[i];
        const Style& st = styles_[c.style];
        const int px = pxOf(st);
        if (c.kind != Char::Glyph) {
            Item it{c.kind, -1, px, 0, 0.f, 0.f, 0.f, i};
            if (c.kind == Char::Space) it.advance = c.space * size * scale;
            if (c.kind == Char::Sprite && c.sprite) {
                float h = static_cast<float>(px);
                float w = c.sprite->rect.height > 0.f ? h * c.sprite->rect.width / c.sprite->rect.height : h;
                // The extra 0.08 is padding; Emit moves the sprite right by 0.04 so that half of
                // it lies on each side.
                it.advance = w + px * 0.08f + st.cspace * size * scale;
            }
            items_.push_back(it);
            ++i;
            continue;
        }
        const int face = PickFace(codepoints_[i], st.bold, cjkFirst, previousFace);
        int j = i + 1;
        while (j < n && chars_[j].kind == Char::Glyph) {
            const Style& sj = styles_[chars_[j].style];
            // Only size and weight end a run here. A change of colour does not, so kerning and
            // ligatures carry on across it.
            if (pxOf(sj) != px || sj.bold != st.bold) break;
            if (PickFace(codepoints_[j], sj.bold, cjkFirst, face) != face) break;
            ++j;
        }
        previousFace = face;
        if (recordRuns && out) out->runs.push_back({face, px, i, j - i});
        FaceData* f = face >= 0 ? Use(face, px) : nullptr;
        if (!f) {
            // Characters without a usable face produce no items and take no width.
            if (recordRuns && out) out->missingGlyphs += j - i;
            i = j;
            continue;
        }
        hb_buffer_t* buf = Hb(buffer_);
        hb_buffer_clear_contents(buf);
        // HarfBuzz gets the whole text with the run marked inside it. It sees the neighbouring
        // characters as context, and its cluster numbers are indices into the whole text, which is
        // why they can index chars_ below.
        hb_buffer_add_utf32(buf, codepoints_.data(), n, static_cast<unsigned>(i), j - i);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(f->hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned g = 0; g < count; ++g) {
            const int cluster = static_cast<int>(info[g].cluster);
            const Style& sc = styles_[chars_[cluster].style];
            // HarfBuzz positions are in 1/64 pixel here, as the font was made from a FreeType
            // face.
            Item it{Char::Glyph, face, px, info[g].codepoint, pos[g].x_advance / 64.f, pos[g].x_offset / 64.f, pos[g].y_offset / 64.f, cluster};
            if (info[g].codepoint == 0 && recordRuns && out) ++out->missingGlyphs;
            it.advance += sc.cspace * size * scale;
            items_.push_back(it);
        }
        i = j;
    }

    // Lines: break at a newline, or before the item that passes the width at the last place a line may end.
    const float maxWidth = s.rect.width * scale;
    const int count = static_cast<int>(items_.size());
    auto cp = [&](int item) { return codepoints_[items_[item].cluster]; };
    // The order of the tests decides. Glyphs of one cluster stay together, a space stays on the
    // line it follows, and the punctuation rules outrank the general ones. In 「東京」 the one place
    // to break is between 東 and 京.
    auto mayBreakBefore = [&](int k) {
        if (k <= 0 || k >= count) return false;
        if (items_[k].cluster == items_[k - 1].cluster) return false;
        char32_t a = cp(k - 1), b = cp(k);
        if (IsSpace(b)) return false;
        if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
        if (IsSpace(a) || items_[k - 1].kind == Char::Space) return true;
        if (a == '-' && !IsSpace(b)) return true;
        return BreaksAnywhere(a) || BreaksAnywhere(b) || items_[k].kind == Char::Sprite || items_[k - 1].kind == Char::Sprite;
    };
    // Measures items begin to end and appends them as a line. Its height comes from the tallest
    // item, so one large word moves the whole line.
    auto finish = [&](int begin, int end) {
        Line l{begin, end, 0.f, 0.f, 0.f, 0.f};
        float x = 0.f, visible = 0.f;
        for (int k = begin; k < end; ++k) {
            const Item& it = items_[k];
            x += it.advance;
            bool blank = it.kind == Char::Newline || (it.kind == Char::Glyph && IsSpace(codepoints_[it.cluster]));
            if (!blank) visible = x;
            if (it.kind == Char::Glyph) {
                // Use is asked again for each glyph because a face keeps the metrics of one size
                // at a time.
                if (FaceData* f = Use(it.face, it.px)) {
                    l.ascent = std::max(l.ascent, f->ascender);
                    l.descent = std::max(l.descent, -f->descender);
                    l.height = std::max(l.height, f->height);
                }
            } else if (it.kind == Char::Sprite) {
                l.ascent = std::max(l.ascent, it.px * 0.88f);
                l.height = std::max(l.height, it.px * 1.15f);
            }
        }
        if (l.height <= 0.f) {
            // An empty line is as tall as the text's own size.
            int px = std::clamp(static_cast<int>(std::lround(std::min(size * scale, 1e6f))), 1, kMaxPixelSize);
            if (FaceData* f = Use(cjkFirst ? CjkRegular : Regular, px)) {
                l.ascent = f->ascender;
                l.descent = -f->descender;
                l.height = f->height;
            } else {
                l.ascent = px * 0.8f;
                l.descent = px * 0.2f;
                l.height = px * 1.2f;
            }
        }
        l.width = visible;
        lines_.push_back(l);
    };
    bool fits = true;
    int begin = 0;
    float x = 0.f;
    int lastBreak = -1;
    for (int k = 0; k < count; ++k) {
        const Item& it = items_[k];
        if (it.kind == Char::Newline) {
            // The newline item belongs to the line it ends.
            finish(begin, k + 1);
            begin = k + 1;
            x = 0.f;
            lastBreak = -1;
            continue;
        }
        if (mayBreakBefore(k)) lastBreak = k;
        const bool blank = it.kind == Char::Glyph && IsSpace(codepoints_[it.cluster]);
        // The half pixel absorbs rounding, and blanks may hang over the edge. Requiring k > begin
        // gives each line at least one item, even when the rectangle is narrower than a glyph.
        if (s.wrap && !blank && k > begin && x + it.advance > maxWidth + 0.5f) {
            // Example: "aa bb" with glyphs of 10, a space of 5 and a width of 40. The last b would
            // end at 45, so the line ends before item 3, the first b. Without an earlier break the
            // word is cut at k.
            int at = lastBreak > begin ? lastBreak : k;
            finish(begin, at);
            begin = at;
            lastBreak = -1;
            x = 0.f;
            // Items between the break and k have moved to the new line, so their widths are added
            // up again: 10 in the example.
            for (int m = begin; m < k; ++m) x += items_[m].advance;
            if (mayBreakBefore(k) && k > begin) lastBreak = k;
        }
        x += it.advance;
    }
    // Text ending in a newline gets a final empty line. An empty item list also gets one line,
    // which lines_.back() below relies on.
    if (begin < count || count == 0 || items_.back().kind == Char::Newline) finish(begin, count);

    float total = 0.f;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // The first line adds its ascent, later ones their spaced height, and the last one its
        // descent below. Three lines with ascent 15, height 20 and descent 4 come to 15 + 20 + 20
        // + 4 = 59.
        total += i == 0 ? l.ascent : l.height * s.lineSpacing;
        if (l.width > maxWidth + 0.5f) fits = false;
    }
    total += lines_.back().descent;
    if (total > s.rect.height * scale + 0.5f) fits = false;
    if (out) {
        out->lineCount = static_cast<int>(lines_.size());
        out->height = total / scale;
        float w = 0.f;
        for (const Line& l : lines_) w = std::max(w, l.width);
        out->width = w / scale;
    }
    return fits;
}

// Places the lines that ShapeAndBreak left in items_ and lines_ for this same size, and uses the
// height it stored in `out`. y grows upwards, so the baseline falls from line to line.
void TextEngine::Emit(const TextSettings& s, float size, TextLayout& out) {
    const float scale = s.pixelsPerUnit > 0.f ? s.pixelsPerUnit : 1.f;
    const engine::Rect r{s.rect.x * scale, s.rect.y * scale, s.rect.width * scale, s.rect.height * scale};
    const int a = static_cast<int>(s.alignment);
    // The alignment value counts along rows of three: 5 gives column 2 and row 1, which is
    // right-aligned at mid-height.
    const int column = a % 3, row = a / 3;  // row 0: upper
    const float block = out.height * scale;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
    float baseline = top;
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& l = lines_[li];
        baseline -= li == 0 ? l.ascent : l.height * s.lineSpacing;
        // Truncation drops whole lines instead of clipping: the first line that reaches below the
        // rectangle ends the text, even if it is the very first.
        if (s.truncate && baseline - l.descent < r.yMin() - 0.5f) break;
        float pen = column == 0 ? r.xMin() : column == 1 ? r.center().x - l.width * 0.5f : r.xMax() - l.width;
        for (int k = l.begin; k < l.end; ++k) {
            const Item& it = items_[k];
            const Style& st = styles_[chars_[it.cluster].style];
            const float lift = st.voffset * size * scale;
            if (it.kind == Char::Glyph) {
                const Glyph* g = GetGlyph(it.face, it.gid, it.px);
                // A glyph without a picture draws nothing, but the pen still advances below.
                if (g && g->region.width > 0) {
                    // On whole pixels: the bitmap was rasterised on the pixel grid.
                    float x0 = std::round(pen + it.xoff) + g->left, y1 = std::round(baseline + it.yoff + lift) + g->top;
                    out.quads.push_back({x0 / scale, (y1 - g->region.height) / scale, (x0 + g->region.width) / scale, y1 / scale, g->region,
                                         st.color, false});
                }
            } else if (it.kind == Char::Sprite && chars_[it.cluster].sprite) {
                const engine::ui::Sprite* sp = chars_[it.cluster].sprite;
                float h = static_cast<float>(it.px);
                float w = sp->rect.height > 0.f ? h * sp->rect.width / sp->rect.height : h;
                // The sprite's bottom lies 0.14 of its height below the baseline, which centres it
                // roughly on the letters.
                float y0 = baseline - h * 0.14f + lift, x0 = pen + it.px * 0.04f;
                AtlasRegion region = spriteRegion_ ? spriteRegion_(sp) : AtlasRegion{};
                // White keeps the sprite's own colours; only the alpha follows the text.
                Color32 c{255, 255, 255, st.color.a};
                out.quads.push_back({x0 / scale, y0 / scale, (x0 + w) / scale, (y0 + h) / scale, region, c, true});
            }
            pen += it.advance;
        }
    }
    out.fontSize = size;
}

void TextEngine::Layout(const TextSettings& s, TextLayout& out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.Clear();
        if (s.text.empty() || s.fontSize <= 0.f) return;
        // Remembered so that the check after Emit can tell whether the atlas dropped glyphs during
        // this attempt.
        const std::uint64_t generation = atlas_.generation();
        Parse(s);
        float size = s.fontSize;
        if (s.bestFit) {
            // Bounds given the wrong way round collapse to the smaller one: 40 and 10 both become
            // 10.
            int lo = std::max(1, std::min(s.bestFitMin, s.bestFitMax)), hi = std::max(lo, s.bestFitMax);
            int best = lo;
            // A binary search for the largest whole size that fits, which takes it that a larger
            // size fits no better. From 10 to 40 it tries 25 first, then 33 if that fits or 17 if
            // not. When nothing fits, `best` is still the lower bound.
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                if (ShapeAndBreak(s, static_cast<float>(mid), false, nullptr)) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            size = static_cast<float>(best);
        }
        // Needed even after the search, whose last try may have left the items and lines of
        // another size.
        ShapeAndBreak(s, size, true, &out);
        Emit(s, size, out);
        // Glyphs were dropped from the full atlas midway: the earlier ones of this text went with them.
        if (atlas_.generation() == generation) return;
    }
}

// Runs the same steps as Layout without Emit, so it touches no atlas space. It measures at
// fontSize without best fit, and with wrapping on the result depends on the rectangle's width.
engine::Vector2 TextEngine::Measure(const TextSettings& s) {
    if (s.text.empty() || s.fontSize <= 0.f) return {0.f, 0.f};
    Parse(s);
    TextLayout size;
    ShapeAndBreak(s, s.fontSize, false, &size);
    return {size.width, size.height};
}

}  // namespace engine::render::ui
