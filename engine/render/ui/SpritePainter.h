#pragma once
// Drawing of procedural sprites by signed distance (negative inside, in texels), shared by the sprite library's
// own shapes and icons and by the game's item pictures. Pictures are premultiplied RGBA, top row first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render::ui::paint {

struct P {
    float x, y;
};
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float Len(P a) { return std::sqrt(Dot(a, a)); }
// `p` turned by `radians` around `c` (to draw a shape turned the other way).
inline P Turn(P p, P c, float radians) {
    const float s = std::sin(radians), k = std::cos(radians);
    P d = p - c;
    return {c.x + d.x * k - d.y * s, c.y + d.x * s + d.y * k};
}

inline float Circle(P p, P c, float r) { return Len(p - c) - r; }
inline float Ellipse(P p, P c, float rx, float ry) {
    // Close enough to a distance near the edge for one-texel soft edges.
    P q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    return (Len(q) - 1.f) * std::min(rx, ry);
}
inline float Box(P p, P c, P half, float r) {
    P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    P outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
}
inline float Segment(P p, P a, P b, float r) {
    P pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.f, 1.f);
    return Len(pa - ba * h) - r;
}
// A closed polygon: the distance to its nearest edge, negative inside (even-odd rule).
inline float Polygon(P p, const P* pts, int n) {
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        P e = pts[j] - pts[i], w = p - pts[i];
        P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
        d = std::min(d, Dot(b, b));
        if (((pts[i].y > p.y) != (pts[j].y > p.y)) && (p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}
inline float Triangle(P p, P a, P b, P c) {
    const P pts[3] = {a, b, c};
    return Polygon(p, pts, 3);
}
// Five points around c, outer radius r, inner radius ri.
inline float Star(P p, P c, float r, float ri) {
    constexpr float kPi = 3.14159265f;
    P pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2.f + i * kPi / 5.f;
        float rr = (i % 2 == 0) ? r : ri;
        pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    return Polygon(p, pts, 10);
}
// A heart with its point at the bottom, in a box of `size` texels centred on c.
inline float Heart(P p, P c, float size) {
    P q{(p.x - c.x) / size * 1.3f, (c.y - p.y) / size * 1.3f + 0.55f};
    q.x = std::fabs(q.x);
    float d;
    if (q.y + q.x > 1.f) {
        d = Len(q - P{0.25f, 0.75f}) - std::sqrt(2.f) / 4.f;
    } else {
        P a = q - P{0.f, 1.f};
        float m = 0.5f * std::max(q.x + q.y, 0.f);
        P b = q - P{m, m};
        d = std::sqrt(std::min(Dot(a, a), Dot(b, b))) * (q.x - q.y > 0.f ? 1.f : -1.f);
    }
    return d * size / 1.3f;
}

struct Rgba {
    float r, g, b, a;
};
inline Rgba Of(Color c, float alpha = 1.f) { return {c.r, c.g, c.b, c.a * alpha}; }
// `c` moved toward white (t > 0) or black (t < 0) by |t|.
inline Rgba Shade(Rgba c, float t) {
    const float to = t > 0.f ? 1.f : 0.f, k = std::fabs(t);
    return {c.r + (to - c.r) * k, c.g + (to - c.g) * k, c.b + (to - c.b) * k, c.a};
}
inline Rgba Alpha(Rgba c, float a) { return {c.r, c.g, c.b, c.a * a}; }
inline const Rgba kWhite{1, 1, 1, 1};

class Painter {
public:
    using Shape = std::function<float(P)>;
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Paints `colour` where the distance is below zero, with a one-texel soft edge.
    void Fill(const Shape& sdf, Rgba colour) {
        Paint(sdf, [colour](P) { return colour; });
    }
    // Paints from `top` at row y0 to `bottom` at row y1 (clamped), inside the shape.
    void FillVertical(const Shape& sdf, Rgba top, Rgba bottom, float y0, float y1) {
        Paint(sdf, [=](P q) {
            float t = std::clamp((q.y - y0) / std::max(1.f, y1 - y0), 0.f, 1.f);
            return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                        top.a + (bottom.a - top.a) * t};
        });
    }
    // A soft glow: `colour` fading out over `spread` texels outside the shape (and full inside).
    void Glow(const Shape& sdf, Rgba colour, float spread) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float d = sdf({x + 0.5f, y + 0.5f});
                float k = d <= 0.f ? 1.f : std::max(0.f, 1.f - d / spread);
                Blend(x, y, Alpha(colour, k * k));
            }
    }
    // Scales the paint's coverage by `alpha` at each texel (soft falls).
    void Fade(const Shape& alpha) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float k = std::clamp(alpha({x + 0.5f, y + 0.5f}), 0.f, 1.f);
                Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
                d = {d.r * k, d.g * k, d.b * k, d.a * k};
            }
    }
    // Removes paint where the distance is below zero (holes and cut-outs).
    void Cut(const Shape& sdf) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float keep = 1.f - std::clamp(0.5f - sdf({x + 0.5f, y + 0.5f}), 0.f, 1.f);
                Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
                d = {d.r * keep, d.g * keep, d.b * keep, d.a * keep};
            }
    }
    void To(std::vector<std::uint8_t>& out) const {
        out.resize(px_.size() * 4);
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        for (std::size_t i = 0; i < px_.size(); ++i) {
            out[i * 4 + 0] = byte(px_[i].r);
            out[i * 4 + 1] = byte(px_[i].g);
            out[i * 4 + 2] = byte(px_[i].b);
            out[i * 4 + 3] = byte(px_[i].a);
        }
    }

private:
    template <class ColourAt>
    void Paint(const Shape& sdf, ColourAt colourAt) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                P q{x + 0.5f, y + 0.5f};
                float cov = std::clamp(0.5f - sdf(q), 0.f, 1.f);
                if (cov <= 0.f) continue;
                Rgba c = colourAt(q);
                c.a *= cov;
                Blend(x, y, c);
            }
    }
    void Blend(int x, int y, Rgba c) {
        Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
        float a = c.a, k = 1.f - a;
        d = {c.r * a + d.r * k, c.g * a + d.g * k, c.b * a + d.b * k, a + d.a * k};
    }

    int w_, h_;
    std::vector<Rgba> px_;
};

}  // namespace engine::render::ui::paint
