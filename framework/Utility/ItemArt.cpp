/*
 * Paints the item pictures from signed distance functions: a shape is negative inside, zero on its
 * edge and positive outside, so std::min joins shapes, std::max keeps what they share, and
 * subtracting a number grows or rounds one. The two Add functions at the end hand the library a
 * name, a size and a lambda that draws on a Painter. Skins go to DrawHead, DrawBody or DrawBoard
 * by kind; the fixed pictures have small painters of their own. Later fills cover earlier ones, so
 * call order is stacking order. Coordinates are pixels, with y growing downwards.
 */
#include "framework/Utility/ItemArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/SpritePainter.h"

namespace ItemArt {

using namespace engine::render::ui::paint;
using engine::render::ui::SpriteLibrary;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSkinSize = 160;

// Takes 0xRRGGBB and scales each byte to 0..1: 0xFFC23A gives r 1, g 194/255 = 0.76 and b 58/255 =
// 0.23. Alpha is not part of the number and comes as the second argument.
Rgba Rgb(unsigned rgb, float a = 1.f) { return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a}; }

float Luma(Rgba c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
// A pattern colour that reads on the base: dark on light bases, light on dark ones.
Rgba Contrast(Rgba base) { return Luma(base) > 0.62f ? Shade(base, -0.55f) : Shade(base, 0.72f); }
// The glow of a skin: its own glow colour brought up to a visible brightness, else its base colour.
Rgba Halo(const SkinLook& look) {
    Rgba g = Of(look.glow);
    const float peak = std::max({g.r, g.g, g.b});
    // A nearly black glow has no hue to bring up, and dividing by a peak of 0 would not give a
    // colour, so the base colour stands in.
    if (peak < 0.02f) return Alpha(Of(look.color), 0.35f);
    // Dividing by the largest channel takes it to 1 and keeps the ratios: (0.2, 0.4, 0.1) becomes
    // (0.5, 1, 0.25). The alpha is fixed; the one in look.glow has no say.
    return {std::min(1.f, g.r / peak), std::min(1.f, g.g / peak), std::min(1.f, g.b / peak), 0.45f};
}

using Shape = Painter::Shape;
// The overlap of two shapes: the larger distance is negative only where both are, which is how
// patterns get clipped to a head, torso or deck.
Shape Both(Shape a, Shape b) {
    return [a, b](P q) { return std::max(a(q), b(q)); };
}
Shape Grown(Shape a, float by) {
    return [a, by](P q) { return a(q) - by; };
}

// Flat emblems shared by the patterns: a lightning bolt, a star and a heart around c of size s.
float Bolt(P q, P c, float s) {
    const P pts[6] = {{c.x + 0.15f * s, c.y - 0.5f * s}, {c.x - 0.3f * s, c.y + 0.08f * s}, {c.x - 0.02f * s, c.y + 0.08f * s},
                      {c.x - 0.18f * s, c.y + 0.5f * s}, {c.x + 0.3f * s, c.y - 0.1f * s}, {c.x + 0.02f * s, c.y - 0.1f * s}};
    return Polygon(q, pts, 6);
}

// ---- heads ----

void DrawHead(Painter& p, const SkinLook& look) {
    const Rgba base = Of(look.color);
    const Rgba light = Shade(base, 0.4f), dark = Shade(base, -0.45f), accent = Contrast(base);
    // Half the head's width, which many parts below are measured in, so they follow the scale: 1
    // gives 50, while 2 is held at 1.2 and gives 60, from x 20 to 140 on the 160 wide picture.
    const float w = 50.f * std::clamp(look.scale, 0.8f, 1.2f);
    const P c{80, 88};
    // Box takes half sizes and a corner radius, so the cube is 2 w wide and 1.88 w high.
    Shape head = look.cube ? Shape([c, w](P q) { return Box(q, c, {w, w * 0.94f}, 18.f); })
                           : Shape([c, w](P q) { return Circle(q, c, w); });
    // The eight looks repeat along the list: variant 10 becomes 2, the crest, and 8 is striped
    // like 0. Variant 6 differs in its visor instead of getting an extra part.
    const int v = look.variant % 8;
    p.Glow(head, Halo(look), 22.f);
    // Parts behind the head.
    if (v == 1)  // ears
        for (float side : {-1.f, 1.f})
            p.Fill([=](P q) { return Triangle(q, {c.x + side * w * 0.95f, c.y - w * 1.25f}, {c.x + side * w * 0.2f, c.y - w * 0.7f},
                                              {c.x + side * w * 0.95f, c.y - w * 0.25f}) - 3.f; }, dark);
    if (v == 3)  // antenna
        p.Fill([=](P q) { return std::min(Segment(q, {c.x + 14, c.y - w}, {c.x + 26, c.y - w - 22}, 3.f), Circle(q, {c.x + 27, c.y - w - 25}, 7.f)); }, accent);
    if (v == 4)  // horns
        for (float side : {-1.f, 1.f})
            p.Fill([=](P q) { return Triangle(q, {c.x + side * w * 0.45f, c.y - w * 0.75f}, {c.x + side * w * 0.95f, c.y - w * 0.45f},
                                              {c.x + side * w * 1.15f, c.y - w * 1.3f}) - 2.f; }, Rgb(0xF2F2FF));
    p.FillVertical(head, light, dark, c.y - w, c.y + w);
    // The box runs from 1.17 w above the centre to 0.07 w below it; the max with the half plane
    // cuts it flat at 0.05 w above the centre.
    if (v == 2)  // a crest over the crown
        p.Fill([=](P q) { return std::max(Box(q, {c.x, c.y - w * 0.55f}, {9.f, w * 0.62f}, 9.f), q.y - (c.y - w * 0.05f)); }, accent);
    if (v == 5) {  // headphones
        // The absolute value turns the circle's edge into a band 5 to either side of radius w + 6,
        // so 51 to 61 at w = 50; the max keeps its upper half as the headband.
        p.Fill([=](P q) { return std::max(std::fabs(Circle(q, c, w + 6.f)) - 5.f, q.y - c.y); }, Rgb(0x1A1D2B));
        for (float side : {-1.f, 1.f}) p.Fill([=](P q) { return Box(q, {c.x + side * (w + 3.f), c.y + 4.f}, {10.f, 20.f}, 8.f); }, accent);
    }
    if (v == 7) p.Fill([=](P q) { return Star(q, {c.x, c.y - w * 0.5f}, 19.f, 8.f); }, accent);
    if (v == 0)  // a racing stripe over the crown
        p.Fill(Both(head, [=](P q) { return std::max(std::fabs(q.x - c.x) - 7.f, q.y - c.y); }), accent);
    // The visor: dark glass with a bright rim and a shine.
    const float vh = v == 6 ? 26.f : 16.f;
    const P vc{c.x, c.y + 8.f};
    // Painted 4 larger on every side than the glass that follows, so what stays uncovered is the
    // bright rim.
    p.Fill([=](P q) { return Box(q, vc, {w * 0.8f + 4.f, vh + 4.f}, vh); }, Shade(base, 0.75f));
    p.Fill([=](P q) { return Box(q, vc, {w * 0.8f, vh}, vh - 3.f); }, Rgb(0x0D0F1A, 0.96f));
    if (v == 6)
        for (int i = -1; i <= 1; ++i)
            p.Fill([=](P q) { return Box(q, {vc.x, vc.y + i * 11.f}, {w * 0.62f, 2.f}, 2.f); }, Alpha(Shade(base, 0.5f), 0.9f));
    else
        p.Fill([=](P q) { return Segment(q, {vc.x - w * 0.55f, vc.y - 4.f}, {vc.x - w * 0.2f, vc.y - 4.f}, 3.f); }, Alpha(kWhite, 0.75f));
}

// ---- body paints ----

void DrawBody(Painter& p, const SkinLook& look) {
    const Rgba base = Of(look.color);
    const Rgba light = Shade(base, 0.35f), dark = Shade(base, -0.4f), accent = Contrast(base);
    // Trunk, two slanted arms and shoulders joined by min. The neck is taken out last by a max
    // with the negated circle; done earlier, the min with the shoulders would fill the hole again.
    auto torso = [](P q) {
        float d = Box(q, {80, 96}, {36, 46}, 16.f);
        d = std::min(d, Segment(q, {50, 64}, {30, 116}, 12.f));
        d = std::min(d, Segment(q, {110, 64}, {130, 116}, 12.f));
        d = std::min(d, Box(q, {80, 60}, {44, 12}, 12.f));
        return std::max(d, -Circle(q, {80, 44}, 15.f));  // the neck
    };
    p.Glow(torso, Halo(look), 18.f);
    p.FillVertical(torso, light, dark, 48.f, 142.f);
    auto on = [&](Shape pattern, Rgba colour) { p.Fill(Both(torso, pattern), colour); };
    switch (look.variant % 8) {
        case 0: on([](P q) { return Triangle(q, {64, 50}, {96, 50}, {80, 78}); }, accent); break;
        case 1:
            on([](P q) { return std::min(Box(q, {80, 88}, {70, 6}, 0.f), Box(q, {80, 112}, {70, 6}, 0.f)); }, accent);
            break;
        case 2: on([](P q) { return q.x - 80.f; }, Alpha(dark, 0.85f)); break;
        case 3:
            // A band of 14 along y = 80 + 0.7 |x - 80|, a chevron pointing up: centred on y 80 in
            // the middle and on 101 at x = 110.
            on([](P q) { return std::fabs(q.y - 80.f - std::fabs(q.x - 80.f) * 0.7f) - 7.f; }, accent);
            break;
        case 4:
            on([](P q) {
                float d = 1e9f;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) d = std::min(d, Circle(q, {58.f + i * 22.f, 78.f + j * 22.f + (i % 2) * 6.f}, 6.f));
                return d;
            }, accent);
            break;
        case 5: on([](P q) { return Bolt(q, {80, 98}, 58.f); }, accent); break;
        case 6: on([](P q) { return Heart(q, {80, 98}, 46.f); }, accent); break;
        default: on([](P q) { return Star(q, {80, 98}, 26.f, 11.f); }, accent); break;
    }
    // The zip and a shine down one side.
    p.Fill(Both(torso, [](P q) { return Segment(q, {42, 74}, {40, 120}, 3.f); }), Alpha(kWhite, 0.35f));
}

// ---- board paints ----

void DrawBoard(Painter& p, const SkinLook& look) {
    const Rgba base = Of(look.color);
    const Rgba light = Shade(base, 0.35f), dark = Shade(base, -0.45f), accent = Contrast(base);
    const P c{80, 76};
    const float angle = -0.5f;  // the deck rises to the right
    // Turns a picture point back by the deck's tilt, so deck and patterns can be written as if the
    // board lay level. Turning keeps distances, so the results hold as they are.
    auto local = [c, angle](P q) { return Turn(q, c, -angle); };
    auto deck = [=](P q) { return Box(local(q), c, {68.f, 22.f}, 22.f); };
    // Wheels under the deck, then the deck with a dark rim.
    for (float along : {-40.f, 40.f}) {
        // A wheel is a position and not a test, so it turns forward by angle where local turns
        // back.
        P w = Turn({c.x + along, c.y + 28.f}, c, angle);
        p.Fill([w](P q) { return Circle(q, w, 9.f); }, Rgb(0x1A1D2B));
        p.Fill([w](P q) { return Circle(q, w, 4.f); }, Rgb(0xC6C6D6));
    }
    p.Glow(deck, Halo(look), 16.f);
    p.Fill(Grown(deck, 3.f), dark);
    p.FillVertical(deck, light, base, c.y - 40.f, c.y + 40.f);
    auto on = [&](std::function<float(P)> patternLocal, Rgba colour) {
        p.Fill(Both(deck, [=](P q) { return patternLocal(local(q)); }), colour);
    };
    switch (look.variant % 8) {
        case 0: on([c](P q) { return std::fabs(q.y - c.y) - 3.f; }, accent); break;
        case 1:
            // Bars 10 wide repeat every 24 from the middle outwards: a point 6 from c gives |12 -
            // 12| - 5 = -5, inside, while 18 gives |0 - 12| - 5 = 7, outside.
            on([c](P q) { return std::fabs(std::fmod(std::fabs(q.x - c.x) + 6.f, 24.f) - 12.f) - 5.f; }, accent);
            break;
        case 2:  // flames from the tail
            on([c](P q) {
                float d = 1e9f;
                for (int i = 0; i < 3; ++i)
                    d = std::min(d, Triangle(q, {c.x - 70.f, c.y - 20.f + i * 20.f}, {c.x - 70.f, c.y - 6.f + i * 20.f},
                                             {c.x + 10.f - i * 14.f, c.y - 13.f + i * 20.f}));
                return d - 2.f;
            }, accent);
            break;
        case 3:
            on([c](P q) {
                // floor and not a plain cast, which would take -0.5 and 0.5 both to cell 0 and
                // make the cells at the centre twice as wide. The parity test also holds for
                // negative sums.
                int ix = static_cast<int>(std::floor((q.x - c.x) / 11.f)), iy = static_cast<int>(std::floor((q.y - c.y) / 11.f));
                return ((ix + iy) & 1) ? -1.f : 1.f;
            }, Alpha(accent, 0.8f));
            break;
        case 4:
            on([c](P q) {
                float d = 1e9f;
                for (int i = -2; i <= 2; ++i) d = std::min(d, Circle(q, {c.x + i * 24.f, c.y + ((i & 1) ? 7.f : -7.f)}, 6.f));
                return d;
            }, accent);
            break;
        // A quarter turn lays the bolt along the deck: upright, its 56 would not fit the deck's
        // height of 44.
        case 5: on([c](P q) { return Bolt(Turn(q, c, kPi / 2.f), c, 56.f); }, accent); break;
        case 6: on([c](P q) { return Star(q, c, 17.f, 7.f); }, accent); break;
        default: on([c](P q) { return q.x - c.x; }, Alpha(dark, 0.8f)); break;
    }
    p.Fill(Both(deck, [=](P q) { P l = local(q); return Segment(l, {c.x - 50.f, c.y - 13.f}, {c.x + 30.f, c.y - 13.f}, 2.5f); }), Alpha(kWhite, 0.4f));
}

// ---- coins, packs, box, badges, tapes ----

// A soda coin of radius r at c, as the icon sheet's coin.
void Coin(Painter& p, P c, float r) {
    // The sizes below are those of a coin of radius 44. At r = 22, k is 0.5 and the rings are 22,
    // 19 and 15.
    const float k = r / 44.f;
    p.Fill([=](P q) { return Circle(q, c, 44.f * k); }, Rgb(0xC98A12));
    p.Fill([=](P q) { return Circle(q, c, 38.f * k); }, Rgb(0xF5B82E));
    p.Fill([=](P q) { return Circle(q, c, 30.f * k); }, Rgb(0xFFD45A));
    p.Fill([=](P q) { return Box(q, {c.x, c.y + 2.f * k}, {11.f * k, 17.f * k}, 4.f * k); }, Rgb(0xC98A12));
    p.Fill([=](P q) { return Box(q, {c.x, c.y - 17.f * k}, {6.f * k, 2.5f * k}, 1.5f * k); }, Rgb(0xC98A12));
    p.Fill([=](P q) { return Box(q, {c.x, c.y + 2.f * k}, {7.f * k, 4.f * k}, 1.5f * k); }, Rgb(0xFFE58A));
}

void Sparkle(Painter& p, P c, float s) {
    p.Fill([=](P q) {
        P d = q - c;
        return std::min(Box({std::fabs(d.x), std::fabs(d.y)}, {0, 0}, {s, s * 0.18f}, s * 0.18f),
                        Box({std::fabs(d.x), std::fabs(d.y)}, {0, 0}, {s * 0.18f, s}, s * 0.18f));
    }, Alpha(kWhite, 0.9f));
}

// Tiers 0 to 2 show that many coins plus one, and a higher number the crate. The halo's alpha
// climbs from 0.25 at tier 0 to 0.49 at tier 3.
void CoinPack(Painter& p, int tier) {
    p.Glow([](P q) { return Circle(q, {80, 84}, 40.f + 6.f * 0); }, Rgb(0xFFC23A, 0.25f + 0.08f * tier), 30.f);
    switch (tier) {
        case 0: Coin(p, {80, 82}, 44.f); break;
        case 1:
            Coin(p, {62, 92}, 36.f);
            Coin(p, {98, 72}, 36.f);
            break;
        case 2:
            Coin(p, {52, 102}, 32.f);
            Coin(p, {108, 102}, 32.f);
            Coin(p, {80, 62}, 34.f);
            break;
        default:
            // A crate heaped with coins.
            p.FillVertical([](P q) { return Box(q, {80, 116}, {56, 28}, 8.f); }, Rgb(0x8A4FFF), Rgb(0x3A1F7A), 88.f, 144.f);
            p.Fill([](P q) { return Box(q, {80, 116}, {56, 4}, 2.f); }, Rgb(0xFFD45A));
            Coin(p, {46, 84}, 26.f);
            Coin(p, {114, 84}, 26.f);
            Coin(p, {62, 62}, 26.f);
            Coin(p, {100, 60}, 26.f);
            Coin(p, {80, 40}, 28.f);
            break;
    }
    if (tier >= 1) Sparkle(p, {128, 34}, 12.f + 2.f * tier);
    if (tier >= 2) Sparkle(p, {30, 44}, 9.f);
}

void CoinBig(Painter& p) {
    for (int i = 0; i < 12; ++i) {
        // A ray every 30 degrees, from radius 50 to a tip at 92. The coin of radius 64 painted
        // later hides the broad ends.
        const float a = i * kPi / 6.f;
        p.Fill([a](P q) { return Triangle(q, {96 + std::cos(a - 0.12f) * 50.f, 96 + std::sin(a - 0.12f) * 50.f}, {96 + std::cos(a) * 92.f, 96 + std::sin(a) * 92.f},
                                          {96 + std::cos(a + 0.12f) * 50.f, 96 + std::sin(a + 0.12f) * 50.f}); }, Rgb(0xFFD45A, 0.35f));
    }
    p.Glow([](P q) { return Circle(q, {96, 96}, 60.f); }, Rgb(0xFFC23A, 0.4f), 24.f);
    Coin(p, {96, 96}, 64.f);
    Sparkle(p, {146, 46}, 14.f);
}

// The treasure box: 0 broken open, 1 cracked, 2 whole.
void TreasureBox(Painter& p, int state) {
    const Rgba wood = Rgb(0x6A3CE0), woodDark = Rgb(0x2E1870), gold = Rgb(0xFFD45A), goldDark = Rgb(0xC98A12);
    const P c{128, 150};
    auto body = [c](P q) { return Box(q, {c.x, c.y + 24.f}, {92.f, 56.f}, 14.f); };
    // Only the open box raises and tilts its lid. The boxes in lid are written with lift added,
    // and lidAt undoes the turn about the lid's lower left, so the right end swings up.
    const float lift = state == 0 ? -46.f : 0.f, tilt = state == 0 ? -0.28f : 0.f;
    auto lidAt = [=](P q) { return Turn(q, {c.x - 92.f, c.y - 32.f + lift}, -tilt); };
    auto lid = [=](P q) {
        P l = lidAt(q);
        return std::min(Box(l, {c.x, c.y - 44.f + lift}, {96.f, 30.f}, 26.f), Box(l, {c.x, c.y - 28.f + lift}, {96.f, 14.f}, 6.f));
    };
    p.Glow(body, Rgb(0x9E7AFF, 0.35f), 34.f);
    if (state == 0) {  // light and coins from inside
        // Painted before the body, whose front starts at c.y - 32 and then hides the lower part of
        // the beam and of the two outer coins.
        p.Fill([c](P q) { return Triangle(q, {c.x - 70.f, c.y - 30.f}, {c.x + 70.f, c.y - 30.f}, {c.x, c.y - 150.f}) - 20.f; }, Rgb(0xFFF2B0, 0.35f));
        Coin(p, {c.x - 36.f, c.y - 34.f}, 22.f);
        Coin(p, {c.x + 30.f, c.y - 40.f}, 22.f);
        Coin(p, {c.x - 2.f, c.y - 62.f}, 24.f);
    }
    p.FillVertical(body, wood, woodDark, c.y - 32.f, c.y + 80.f);
    for (float x : {-56.f, 56.f}) p.Fill([=](P q) { return Box(q, {c.x + x, c.y + 24.f}, {9.f, 56.f}, 3.f); }, gold);
    p.Fill([c](P q) { return Box(q, {c.x, c.y - 26.f}, {92.f, 5.f}, 2.f); }, goldDark);
    p.FillVertical(lid, Shade(wood, 0.25f), wood, c.y - 74.f + lift, c.y - 14.f + lift);
    // Asks lidAt for x, so the straps lean with the lid; with the plain q.x they would stay
    // upright on a tilted lid.
    for (float x : {-56.f, 56.f}) p.Fill(Both(lid, [=](P q) { return std::fabs(lidAt(q).x - (c.x + x)) - 9.f; }), gold);
    if (state != 0) {  // the lock
        p.Fill([c](P q) { return Box(q, {c.x, c.y - 18.f}, {20.f, 24.f}, 6.f); }, gold);
        p.Fill([c](P q) { return std::min(Circle(q, {c.x, c.y - 22.f}, 5.f), Box(q, {c.x, c.y - 12.f}, {2.5f, 8.f}, 1.f)); }, goldDark);
    }
    if (state == 1) {  // cracks all over, with light leaking through
        auto crack = [](P q, P a, P b, P d) { return std::min(Segment(q, a, b, 4.f), Segment(q, b, d, 4.f)); };
        auto cracks = [=](P q) {
            float d = std::min(crack(q, {c.x - 90.f, c.y + 4.f}, {c.x - 46.f, c.y + 40.f}, {c.x - 26.f, c.y + 4.f}),
                               crack(q, {c.x + 90.f, c.y + 56.f}, {c.x + 40.f, c.y + 28.f}, {c.x + 20.f, c.y + 74.f}));
            d = std::min(d, crack(q, {c.x - 60.f, c.y - 70.f}, {c.x - 20.f, c.y - 44.f}, {c.x + 30.f, c.y - 64.f}));
            return std::min(d, crack(q, {c.x - 10.f, c.y + 80.f}, {c.x - 30.f, c.y + 50.f}, {c.x + 6.f, c.y + 30.f}));
        };
        p.Glow(cracks, Rgb(0xFFE58A, 0.8f), 16.f);
        p.Fill(cracks, Rgb(0xFFF7D6));
    }
    Sparkle(p, {c.x + 100.f, c.y - 100.f}, state == 0 ? 18.f : 10.f);
}

void BadgeHead(Painter& p) {
    p.Fill([](P q) { return Circle(q, {32, 32}, 31.f); }, Rgb(0x5CF2FF));
    p.Fill([](P q) { return Circle(q, {32, 33}, 19.f); }, kWhite);
    p.Fill([](P q) { return Box(q, {32, 35}, {14, 6}, 6.f); }, Rgb(0x1A1D2B));
}

void BadgeBody(Painter& p) {
    p.Fill([](P q) { return Circle(q, {32, 32}, 31.f); }, Rgb(0xFF5CC7));
    p.Fill([](P q) {
        float d = Box(q, {32, 36}, {12, 15}, 4.f);
        d = std::min(d, Segment(q, {22, 24}, {14, 36}, 5.f));
        d = std::min(d, Segment(q, {42, 24}, {50, 36}, 5.f));
        return std::max(std::min(d, Box(q, {32, 24}, {16, 5}, 5.f)), -Circle(q, {32, 17}, 6.f));
    }, kWhite);
}

void BadgeBoard(Painter& p) {
    p.Fill([](P q) { return Circle(q, {32, 32}, 31.f); }, Rgb(0x4D99FF));
    // Testing with the point turned by 0.5 shows the deck turned by -0.5, which is the angle the
    // wheels get below.
    p.Fill([](P q) { return Box(Turn(q, {32, 30}, 0.5f), {32, 30}, {22, 7}, 7.f); }, kWhite);
    for (float along : {-12.f, 12.f}) {
        P w = Turn({32 + along, 41}, {32, 30}, -0.5f);
        p.Fill([w](P q) { return Circle(q, w, 4.f); }, kWhite);
    }
}

// A cassette tape in the colour of a difficulty.
void Tape(Painter& p, unsigned colour) {
    const Rgba base = Rgb(colour);
    p.Glow([](P q) { return Box(q, {96, 60}, {88, 52}, 12.f); }, Alpha(base, 0.35f), 8.f);
    p.FillVertical([](P q) { return Box(q, {96, 60}, {88, 52}, 12.f); }, Shade(base, 0.2f), Shade(base, -0.35f), 8.f, 112.f);
    p.Fill([](P q) { return Box(q, {96, 46}, {70, 26}, 8.f); }, Rgb(0xF2F2FF));
    p.Fill([](P q) { return Box(q, {96, 46}, {44, 12}, 10.f); }, Rgb(0x1A1D2B));
    for (float x : {66.f, 126.f}) {
        p.Fill([x](P q) { return Circle(q, {x, 46}, 10.f); }, Rgb(0xF2F2FF));
        p.Cut([x](P q) { return Circle(q, {x, 46}, 4.f); });
    }
    // The temporary array lives until the end of the full expression, so data() stays valid for
    // the call to Polygon.
    p.Fill([](P q) { return Polygon(q, std::array<P, 4>{P{50, 112}, P{142, 112}, P{130, 88}, P{62, 88}}.data(), 4); }, Shade(base, -0.5f));
}

void Check(Painter& p) {
    p.Fill([](P q) { return Circle(q, {48, 48}, 44.f); }, Rgb(0x1DB954));
    p.Fill([](P q) { return std::min(Segment(q, {26, 50}, {42, 66}, 7.f), Segment(q, {42, 66}, {72, 32}, 7.f)); }, kWhite);
}

}  // namespace

void AddSkinPicture(SpriteLibrary& library, const std::string& name, const SkinLook& look) {
    // Only names of our own: an item that names one of the library's shapes keeps the shape.
    static std::set<std::string> drawn;
    // A taken name that is not in drawn belongs to another picture and stays. A name in drawn goes
    // on to Add again, which is how a skin with changed colours is redrawn. The set is static, so
    // it is shared by the libraries passed in.
    if (library.Find(name) && !drawn.count(name)) return;
    drawn.insert(name);
    library.Add(name, kSkinSize, kSkinSize, 0.f, [look](Painter& p) {
        switch (look.kind) {
            case SkinKind::Head: DrawHead(p, look); break;
            case SkinKind::Body: DrawBody(p, look); break;
            case SkinKind::Board: DrawBoard(p, look); break;
        }
    });
}

void AddFixedPictures(SpriteLibrary& library) {
    // One name stands for the whole set. It is the first one added, and a picture added to this
    // function has to come after the check to be made just once.
    if (library.Find("CoinPack_0")) return;
    for (int tier = 0; tier < 4; ++tier)
        library.Add("CoinPack_" + std::to_string(tier), 160, 160, 0.f, [tier](Painter& p) { CoinPack(p, tier); });
    library.Add("CoinBig", 192, 192, 0.f, CoinBig);
    library.Add("TreasureBox_Open", 256, 256, 0.f, [](Painter& p) { TreasureBox(p, 0); });
    library.Add("TreasureBox_Cracked", 256, 256, 0.f, [](Painter& p) { TreasureBox(p, 1); });
    library.Add("TreasureBox", 256, 256, 0.f, [](Painter& p) { TreasureBox(p, 2); });
    library.Add("Badge_Head", 64, 64, 0.f, BadgeHead);
    library.Add("Badge_Body", 64, 64, 0.f, BadgeBody);
    library.Add("Badge_Board", 64, 64, 0.f, BadgeBoard);
    const unsigned tapes[3] = {0x2ECC71, 0x4AA3FF, 0xFF4D6D};
    for (int i = 0; i < 3; ++i) library.Add("Tape_" + std::to_string(i), 192, 120, 0.f, [c = tapes[i]](Painter& p) { Tape(p, c); });
    library.Add("Check", 96, 96, 0.f, Check);
}

}  // namespace ItemArt
