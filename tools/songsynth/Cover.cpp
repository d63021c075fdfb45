/*
 * Paints a picture pixel by pixel by blending colours over one another: a sky gradient, stars, a
 * sun and its glow above the horizon, a gridded road below it. The palette is one hue turned by
 * fixed amounts. That hue, the sun's size and the stars come from the plan's seed, while the
 * layout scales with the picture size.
 */
#include "tools/songsynth/Cover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace songsynth {
namespace {

using Rgb = std::array<double, 3>;

// h counts whole turns and must not be negative; values above 1 wrap, so callers can add offsets
// to a hue freely. For h = 1.5 and s = v = 1 the sector is 3 with f = 0, which gives {0, 1, 1},
// cyan.
Rgb Hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6.0;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

Rgb Lerp(const Rgb& a, const Rgb& b, double x) {
    x = std::clamp(x, 0.0, 1.0);
    return {a[0] + (b[0] - a[0]) * x, a[1] + (b[1] - a[1]) * x, a[2] + (b[2] - a[2]) * x};
}

// Coverage of a line of half-width w at distance d, smoothed over one pixel.
double Stroke(double d, double w) { return std::clamp(w + 0.5 - d, 0.0, 1.0); }

}  // namespace

std::vector<unsigned char> DrawCover(const SongPlan& plan, int size) {
    Rng rng(plan.seed * 977 + 3);
    // Multiples of the golden ratio's fraction scatter nearby seeds round the colour circle: seed
    // 76 gives 0.97, seed 100 gives 0.80.
    const double hue = std::fmod(plan.seed * 0.61803398875, 1.0);
    const Rgb skyTop = Hsv(hue + 0.62, 0.75, 0.18);
    const Rgb skyLow = Hsv(hue + 0.92, 0.7, 0.75);
    const Rgb sunTop = Hsv(hue + 0.12, 0.65, 1.0);
    const Rgb sunLow = Hsv(hue + 0.98, 0.8, 0.95);
    const Rgb ground = Hsv(hue + 0.66, 0.6, 0.1);
    const Rgb line = Hsv(hue + 0.5, 0.6, 1.0);

    const double horizon = size * 0.64;
    const double sunX = size * 0.5, sunY = horizon - size * 0.06, sunR = size * (0.22 + 0.06 * rng.Uniform());
    std::vector<std::array<double, 3>> stars;
    for (int i = 0; i < 40; ++i) stars.push_back({rng.Uniform() * size, rng.Uniform() * horizon * 0.8, rng.Uniform()});

    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            Rgb c;
            if (py < horizon) {
                c = Lerp(skyTop, skyLow, py / horizon);
                for (const auto& s : stars) {
                    const double d = std::hypot(px - s[0], py - s[1]);
                    c = Lerp(c, {1, 1, 1}, Stroke(d, 0.4 + s[2]) * 0.7 * s[2]);
                }
                const double d = std::hypot(px - sunX, py - sunY);
                // The sun's lower half is cut by bands that widen towards the horizon.
                const double band = (py - (sunY - sunR * 0.2)) / (sunR * 1.2);
                // The share of a stripe that is cut grows with band: 0.185 at 0.1, 0.255 at 0.3.
                const bool cut = band > 0 && std::fmod(band * 6.0, 1.0) < 0.15 + band * 0.35;
                if (!cut) c = Lerp(c, Lerp(sunTop, sunLow, (py - (sunY - sunR)) / (2 * sunR)), Stroke(d, sunR));
                c = Lerp(c, sunTop, std::exp(-std::max(0.0, d - sunR) / (size * 0.05)) * 0.25);
            } else {
                const double depth = (py - horizon) / (size - horizon);  // 0 at the horizon, 1 at the bottom
                c = Lerp(ground, Lerp(ground, line, 0.25), 1 - depth);
                double glow = 0;
                // Lines to the vanishing point and cross lines that crowd towards the horizon.
                for (int k = -6; k <= 6; ++k) {
                    // The outer lines end beyond the picture's bottom edge: k = 6 ends 0.96 of the
                    // width off centre, so it shows only where depth is below about 0.52.
                    const double bottomX = sunX + k * size * 0.16;
                    const double lx = sunX + (bottomX - sunX) * depth;
                    glow = std::max(glow, Stroke(std::fabs(px - lx), 0.6 + depth));
                }
                for (int k = 1; k < 12; ++k) {
                    // k = 1 lies about 0.5% of the way down the road, k = 10 about 81%, and k = 11
                    // on the bottom edge.
                    const double ly = horizon + (size - horizon) * std::pow(k / 11.0, 2.2);
                    glow = std::max(glow, Stroke(std::fabs(py - ly), 0.5 + depth * 0.8));
                }
                c = Lerp(c, line, glow * (0.35 + 0.65 * depth));
            }
            const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 3;
            for (int k = 0; k < 3; ++k) {
                pixels[i + k] = static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0, 1.0) * 255.0));
            }
        }
    }
    return pixels;
}

}  // namespace songsynth
