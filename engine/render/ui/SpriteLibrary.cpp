/*
 * Keeps the UI's sprites as named entries, each pairing a size and border with a function that
 * draws the picture. The constructor registers the built-in shapes, icons and digits through Add,
 * and nothing is rasterised until Render runs an entry's function on a fresh canvas. Lookups by
 * name or glyph index return pointers into the entries, and those same pointers identify a sprite
 * to RevisionOf, Owns and Render. Revisions let a renderer see which pictures have to be drawn
 * again.
 */
#include "engine/render/ui/SpriteLibrary.h"

#include "engine/render/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine::render::ui {

using engine::ui::Sprite;

using namespace paint;

namespace {

// A string that does not parse as a colour gives white.
Rgba Hex(const char* html) {
    Color c = reflect::ParseHtmlColor(html).value_or(Color::White());
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// Held by unique_ptr, so the address of `sprite` stays the same while the list grows. Callers keep
// that address, and EntryOf compares it.
struct SpriteLibrary::Entry {
    Sprite sprite;
    std::function<void(Painter&)> draw;
    std::uint64_t revision = 0;
};

SpriteLibrary::SpriteLibrary() {
    auto add = [this](std::string name, int w, int h, float border, DrawFunction draw) { return Add(std::move(name), w, h, border, std::move(draw)); };

    // Shapes. Sliced sprites keep a two-texel middle that stretches; the soft edge lies on the outer texels.
    constexpr int r = kCornerRadius;
    // With a radius of 24 this is 52 texels: a border of 25 on each side and 2 in the middle. The
    // box's edge lies half a texel inside the canvas, so the outermost texels along the straight
    // sides get half coverage.
    constexpr int rs = 2 * (r + 1) + 2;
    placeholder_ = add("RoundedRect", rs, rs, r + 1.f, [](Painter& p) {
        constexpr float half = rs * 0.5f - 0.5f;
        p.Fill([](P q) { return Box(q, {rs * 0.5f, rs * 0.5f}, {half, half}, static_cast<float>(r)); }, kWhite);
    });
    add("Circle", 128, 128, 0.f, [](Painter& p) { p.Fill([](P q) { return Circle(q, {64, 64}, 63.f); }, kWhite); });
    // Squeezed evenly into a shorter rect, the ends stay half circles.
    add("Pill", 130, 130, 64.f, [](Painter& p) { p.Fill([](P q) { return Box(q, {65, 65}, {64.5f, 64.5f}, 64.f); }, kWhite); });

    // The icon sheet, in glyph order.
    auto icon = [&](std::string name, std::function<void(Painter&)> draw) { glyphs_.push_back(add(std::move(name), 96, 96, 0.f, std::move(draw))); };
    icon("coin", [](Painter& p) {
        p.Fill([](P q) { return Circle(q, {48, 48}, 44.f); }, Hex("#C98A12"));
        p.Fill([](P q) { return Circle(q, {48, 48}, 38.f); }, Hex("#F5B82E"));
        p.Fill([](P q) { return Circle(q, {48, 48}, 30.f); }, Hex("#FFD45A"));
        // A soda can stamped on the face.
        p.Fill([](P q) { return Box(q, {48, 50}, {11, 17}, 4.f); }, Hex("#C98A12"));
        p.Fill([](P q) { return Box(q, {48, 31}, {6, 2.5f}, 1.5f); }, Hex("#C98A12"));
        p.Fill([](P q) { return Box(q, {48, 50}, {7, 4}, 1.5f); }, Hex("#FFE58A"));
    });
    icon("advert", [](Painter& p) {
        p.Fill([](P q) { return Box(q, {48, 46}, {40, 30}, 10.f); }, kWhite);
        p.Fill([](P q) { return Box(q, {48, 82}, {18, 3}, 3.f); }, kWhite);
        // Cut removes paint already on the canvas, so it has to follow the fills it makes holes
        // in.
        p.Cut([](P q) { return Triangle(q, {40, 30}, {40, 62}, {64, 46}) - 1.f; });
    });
    icon("heart", [](Painter& p) { p.Fill([](P q) { return Heart(q, {48, 50}, 80.f); }, Hex("#FF4D6D")); });
    // Subtracting 2 from the distance grows the star by two texels and rounds its points.
    icon("star", [](Painter& p) { p.Fill([](P q) { return Star(q, {48, 52}, 44.f, 19.f) - 2.f; }, Hex("#FFD45A")); });
    icon("title", [](Painter& p) {
        // A pair of beamed notes.
        p.Fill([](P q) { return Segment(q, {36, 70}, {36, 22}, 3.5f); }, kWhite);
        p.Fill([](P q) { return Segment(q, {70, 62}, {70, 16}, 3.5f); }, kWhite);
        p.Fill([](P q) { return Segment(q, {36, 24}, {70, 16}, 6.f); }, kWhite);
        p.Fill([](P q) { return Box(q, {28, 72}, {11, 8}, 8.f); }, kWhite);
        p.Fill([](P q) { return Box(q, {62, 64}, {11, 8}, 8.f); }, kWhite);
    });
    icon("lock", [](Painter& p) {
        p.Fill([](P q) {
            // The absolute value turns the circle into a ring 5 texels to either side of radius
            // 18. Below its centre the ring ends at y = 52, behind the body, which starts at y =
            // 38.
            float ring = std::fabs(Circle(q, {48, 38}, 18.f)) - 5.f;
            return q.y > 38.f ? std::max(ring, q.y - 52.f) : ring;
        }, kWhite);
        p.Fill([](P q) { return Box(q, {48, 62}, {30, 24}, 6.f); }, kWhite);
        p.Cut([](P q) { return std::min(Circle(q, {48, 58}, 6.f), Box(q, {48, 68}, {2.5f, 8}, 1.f)); });
    });
    icon("settings", [](Painter& p) {
        p.Fill([](P q) {
            float d = Circle(q, {48, 48}, 30.f);
            for (int i = 0; i < 8; ++i) {
                // One tooth every 45 degrees. The point is turned into the tooth's own frame,
                // where the same box fits each of them; it reaches from 28 to 44 texels out and so
                // overlaps the disc of radius 30.
                float a = i * 3.14159265f / 4.f;
                P dir{std::cos(a), std::sin(a)};
                P rel = q - P{48, 48};
                P local{Dot(rel, dir), -rel.x * dir.y + rel.y * dir.x};
                d = std::min(d, Box(local, {36, 0}, {8, 7}, 2.f));
            }
            return d;
        }, kWhite);
        p.Cut([](P q) { return Circle(q, {48, 48}, 13.f); });
    });
    icon("back", [](Painter& p) {
        p.Fill([](P q) { return std::min(Segment(q, {58, 18}, {28, 48}, 6.f), Segment(q, {28, 48}, {58, 78}, 6.f)); }, kWhite);
    });

    // The play's screen glow: light along the screen's edges fading inwards, as a sliced sprite drawn without
    // its middle (so the centre of the screen costs nothing).
    add("ScreenGlow", 64, 64, 31.f, [](Painter& p) {
        // `edge` is the distance to the nearest side. Paint stops 31 texels in, which leaves the
        // two-texel middle empty.
        p.Fill([](P q) {
            const float edge = std::min(std::min(q.x, q.y), std::min(64.f - q.x, 64.f - q.y));
            return edge - 31.f;
        }, kWhite);
        p.Fade([](P q) {
            const float edge = std::min(std::min(q.x, q.y), std::min(64.f - q.x, 64.f - q.y));
            // Falls off with the square: halfway in, at 15.5 texels, k is 0.5 and a quarter of the
            // paint remains.
            const float k = std::clamp(1.f - edge / 31.f, 0.f, 1.f);
            return k * k;
        });
    });

    // A bubble's pointer: a rounded triangle pointing up.
    add("Pointer", 48, 28, 0.f, [](Painter& p) {
        p.Fill([](P q) { return Triangle(q, {24, 2}, {46, 27}, {2, 27}) - 1.f; }, kWhite);
    });

    // The picture of the first-death message: a heart in a soft glow with a plus on it.
    add("TutorialHeart", 192, 192, 0.f, [](Painter& p) {
        p.Fill([](P q) { return Circle(q, {96, 96}, 92.f); }, {1.f, 0.3f, 0.43f, 0.18f});
        p.Fill([](P q) { return Heart(q, {96, 100}, 150.f); }, Hex("#FF4D6D"));
        p.Fill([](P q) { return std::min(Box(q, {96, 92}, {9, 30}, 4.f), Box(q, {96, 92}, {30, 9}, 4.f)); }, kWhite);
    });

    // The count-down's digits: rounded segments, a soft neon rim around a white core. Glyph 10 holds two.
    auto digit = [](Painter& p, float x0, int d) {
        // Segments a (top) to g (middle) on a 56 × 96 cell from (x0, 12).
        static const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
        // The strokes run from x0 + 12 to x0 + 52 and from 16 to 104 down, so the rim of radius 10
        // stays inside the 64 x 120 canvas.
        const float l = x0 + 12.f, r = x0 + 52.f, t = 16.f, m = 60.f, b = 104.f;
        const P ends[7][2] = {{{l, t}, {r, t}}, {{r, t}, {r, m}}, {{r, m}, {r, b}}, {{l, b}, {r, b}},
                              {{l, m}, {l, b}}, {{l, t}, {l, m}}, {{l, m}, {r, m}}};
        auto shape = [&](float radius) {
            // `radius` is captured by value because it is gone once `shape` returns. The
            // references to `ends` and `d` hold because Fill runs the function at once.
            return [&, radius](P q) {
                float dist = 1e9f;
                for (int s = 0; s < 7; ++s)
                    if (kSegments[d] & (1 << s)) dist = std::min(dist, Segment(q, ends[s][0], ends[s][1], radius));
                return dist;
            };
        };
        p.Fill(shape(10.f), {0.22f, 0.85f, 1.f, 0.3f});
        p.Fill(shape(5.f), kWhite);
    };
    // The draw functions capture by value: they run in Render, long after the constructor's locals
    // are gone.
    for (int n = 0; n <= 9; ++n)
        add("CountDown_" + std::to_string(n), 64, 120, 0.f, [digit, n](Painter& p) { digit(p, 0.f, n); });
    add("CountDown_10", 124, 120, 0.f, [digit](Painter& p) {
        // The second digit starts 60 texels along, so its strokes end at 112 and leave the same
        // 12-texel margin on the right of the 124-texel canvas.
        digit(p, 0.f, 1);
        digit(p, 60.f, 0);
    });
}

// Defined here, where Entry is complete, as destroying the unique_ptrs requires.
SpriteLibrary::~SpriteLibrary() = default;

SpriteLibrary& SpriteLibrary::Shared() {
    static SpriteLibrary library;
    return library;
}

const Sprite* SpriteLibrary::Add(std::string name, int width, int height, float border, DrawFunction draw) {
    ++revision_;
    for (auto& e : entries_)
        if (e->sprite.name() == name) {
            // A known name is redrawn in place, so pointers held by templates, all_ and glyphs_
            // stay valid and pick up the new picture.
            e->sprite.rect = {0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
            e->sprite.border = {border, border, border, border};
            e->draw = std::move(draw);
            e->revision = revision_;
            return &e->sprite;
        }
    auto e = std::make_unique<Entry>();
    e->sprite.SetName(std::move(name));
    e->sprite.rect = {0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
    e->sprite.border = {border, border, border, border};
    e->draw = std::move(draw);
    e->revision = revision_;
    all_.push_back(&e->sprite);
    entries_.push_back(std::move(e));
    return &entries_.back()->sprite;
}

std::uint64_t SpriteLibrary::RevisionOf(const Sprite* sprite) const {
    const Entry* e = EntryOf(sprite);
    // Add counts up before it stores, so a sprite of this library has a revision of at least 1 and
    // 0 means a foreign or null one.
    return e ? e->revision : 0;
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    for (const Sprite* s : all_)
        if (s->name() == name) return s;
    return nullptr;
}

void SpriteLibrary::LogUnknownOnce(const std::string& what) {
    // insert reports whether the text was new, which limits the log to one line per unknown name
    // even when it is looked up each frame.
    if (logged_.insert(what).second) engine::Log::Warning("UI: unknown sprite " + what + ", drawn as a plain rounded rectangle");
}

const Sprite* SpriteLibrary::Resolve(std::string_view name) {
    if (const Sprite* s = Find(name)) return s;
    LogUnknownOnce("\"" + std::string(name) + "\"");
    return placeholder_;
}

const Sprite* SpriteLibrary::Glyph(std::string_view sheet, int index) {
    // A negative index needs no check: it forms a name such as "CountDown_-1", which falls back to
    // the placeholder unless a sprite is called that.
    std::string name = std::string(sheet) + "_" + std::to_string(index);
    if (const Sprite* s = Find(name)) return s;
    LogUnknownOnce("\"" + name + "\"");
    return placeholder_;
}

const Sprite* SpriteLibrary::Glyph(int index) {
    if (index >= 0 && index < glyphCount()) return glyphs_[static_cast<std::size_t>(index)];
    LogUnknownOnce("glyph " + std::to_string(index));
    return placeholder_;
}

engine::ui::UITemplate::AssetResolver SpriteLibrary::AssetResolver() {
    // The resolver captures this library, which therefore has to outlive it.
    return [this](const std::string& name) { return reflect::MakeObjectRef(const_cast<Sprite*>(Resolve(name))); };
}

const SpriteLibrary::Entry* SpriteLibrary::EntryOf(const Sprite* sprite) const {
    for (const auto& e : entries_)
        if (&e->sprite == sprite) return e.get();
    return nullptr;
}

bool SpriteLibrary::Owns(const Sprite* sprite) const { return EntryOf(sprite) != nullptr; }

bool SpriteLibrary::Render(const Sprite* sprite, std::vector<std::uint8_t>& rgba) const {
    const Entry* e = EntryOf(sprite);
    if (!e) return false;
    // Each call draws the picture anew and caches nothing. For a foreign sprite the function has
    // already returned with `rgba` untouched.
    Painter p(static_cast<int>(e->sprite.rect.width), static_cast<int>(e->sprite.rect.height));
    e->draw(p);
    p.To(rgba);
    return true;
}

}  // namespace engine::render::ui
