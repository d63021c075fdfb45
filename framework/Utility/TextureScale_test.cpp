/*
 * Checks the scaler against plain per-pixel versions of its two sampling rules, then against
 * values worked out by hand. The reference functions read an untouched source while the scaler
 * works on a copy, because it resizes in place. Further tests cover the split into bands, sources
 * and targets with no pixels or a single row or column, and two threads scaling at once. Ramp
 * pictures make a pixel's colour tell its origin, so a wrong sample shows which pixel was taken.
 */
#include "framework/Utility/TextureScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

namespace ZelkorGames {
namespace {

using engine::Color;
using engine::ui::Texture2D;

// Red carries the column and green the row of each source pixel.
Texture2D Ramp(int width, int height) {
    Texture2D t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t.SetPixel(x, y, {static_cast<float>(x), static_cast<float>(y), 0.f, 1.f});
    return t;
}

// The sampling rules pixel by pixel, as written before the scaling was made fast.
std::vector<Color> ReferencePoint(const Texture2D& t, int w2, int h2) {
    const auto& src = t.GetPixels();
    const float rx = static_cast<float>(t.width()) / static_cast<float>(w2);
    const float ry = static_cast<float>(t.height()) / static_cast<float>(h2);
    std::vector<Color> out(static_cast<std::size_t>(w2) * h2);
    for (int y = 0; y < h2; ++y)
        for (int x = 0; x < w2; ++x) {
            // The row is truncated before it is multiplied by the width; otherwise a fraction of a
            // row would shift the column.
            const int thisY = static_cast<int>(ry * static_cast<float>(y)) * t.width();
            // The index is summed in float over the whole picture and truncated once, so
            // truncating the column by itself could round differently. From 37 to 100 columns rx
            // is 0.37, and x = 99 on source row 1 gives 37 + 36.63, index 73, the last pixel of
            // that row.
            const int i = static_cast<int>(static_cast<float>(thisY) + rx * static_cast<float>(x));
            out[static_cast<std::size_t>(y) * w2 + x] = src[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(src.size()) - 1))];
        }
    return out;
}

std::vector<Color> ReferenceBilinear(const Texture2D& t, int w2, int h2) {
    const auto& src = t.GetPixels();
    const int w = t.width(), h = t.height();
    // A source one pixel wide makes the inner division infinite and the step 0, so the samples
    // stay on column 0. From 5 to 5 pixels the step is 0.8 and not 1, so bilinear scaling blends
    // even when the size stays the same.
    const float rx = 1.f / (static_cast<float>(w2) / static_cast<float>(w - 1));
    const float ry = 1.f / (static_cast<float>(h2) / static_cast<float>(h - 1));
    auto lerp = [](Color a, Color b, float f) {
        return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
    };
    std::vector<Color> out(static_cast<std::size_t>(w2) * h2);
    for (int y = 0; y < h2; ++y) {
        const float fyRaw = static_cast<float>(y) * ry;
        const int yF = static_cast<int>(std::floor(fyRaw));
        const float fy = fyRaw - static_cast<float>(yF);
        const int y1 = std::min(yF, h - 1) * w, y2 = std::min(yF + 1, h - 1) * w;
        for (int x = 0; x < w2; ++x) {
            const float fxRaw = static_cast<float>(x) * rx;
            const int xF = static_cast<int>(std::floor(fxRaw));
            const float fx = fxRaw - static_cast<float>(xF);
            // With w = 1 there is no right neighbour, and the clamp makes both columns 0 instead
            // of reading past the row.
            const int x1 = std::min(xF, w - 1), x2 = std::min(xF + 1, w - 1);
            const Color top = lerp(src[static_cast<std::size_t>(y1 + x1)], src[static_cast<std::size_t>(y1 + x2)], fx);
            const Color bottom = lerp(src[static_cast<std::size_t>(y2 + x1)], src[static_cast<std::size_t>(y2 + x2)], fx);
            // Columns are blended first and rows second; the other order is equal on paper but can
            // differ in the last bits.
            out[static_cast<std::size_t>(y) * w2 + x] = lerp(top, bottom, fy);
        }
    }
    return out;
}

TEST(TextureScale, SamePixelsAsTheSamplingRules) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
    struct Case {
        int w, h, newW, newH;
    } cases[] = {{37, 23, 100, 61}, {64, 64, 128, 128}, {100, 80, 33, 17}, {1, 9, 5, 20},
                 {9, 1, 20, 3},     {5, 5, 5, 5},       {16, 300, 7, 1000}, {256, 2, 1024, 40},
                 {3, 2, 5000, 1}};  // grows on the calling thread alone
    for (const auto& c : cases) {
        Texture2D source(c.w, c.h);
        std::vector<Color> px(static_cast<std::size_t>(c.w) * c.h);
        // The values run from -0.5 to 1.5, so a scaler that clamped colours to 0..1 would fail
        // here.
        for (Color& p : px) p = {unit(random), unit(random), unit(random), unit(random)};
        source.SetPixels(px);
        for (bool bilinear : {false, true}) {
            Texture2D t = source;
            TextureScale::ThreadedScale(t, c.newW, c.newH, bilinear);
            const auto want = bilinear ? ReferenceBilinear(source, c.newW, c.newH) : ReferencePoint(source, c.newW, c.newH);
            ASSERT_EQ(t.GetPixels().size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(t.GetPixels()[i], want[i]) << c.w << "x" << c.h << " to " << c.newW << "x" << c.newH
                                                     << (bilinear ? " bilinear" : " point") << " at " << i;
        }
    }
}

TEST(TextureScale, PointPicksTheSourcePixelOfEachStep) {
    Texture2D t = Ramp(4, 2);
    TextureScale::Point(t, 2, 4);
    ASSERT_EQ(t.width(), 2);
    ASSERT_EQ(t.height(), 4);
    // Ramp only sets pixels, and the whole scaling, resize and fill together, must leave the
    // upload count at one.
    EXPECT_EQ(t.uploadCount(), 1);
    // ratioX 2, ratioY 0.5: columns 0 and 2, rows 0, 0, 1, 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(t.GetPixel(x, y), (Color{x * 2.f, static_cast<float>(y / 2), 0.f, 1.f})) << x << "," << y;
}

TEST(TextureScale, BilinearBlendsTheFourNeighbours) {
    Texture2D t = Ramp(2, 2);
    TextureScale::Bilinear(t, 3, 3);
    // ratio = 1 / (3 / 1): steps 0, 1/3 and 2/3 between the two columns and rows.
    const float third = 1.f / (3.f / 1.f);
    // The last column shows 2/3 and not 1: the step is (old size - 1) / new size, so the far edge
    // of the source is approached but not reached.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            Color c = t.GetPixel(x, y);
            EXPECT_NEAR(c.r, x * third, 1e-6f);
            EXPECT_NEAR(c.g, y * third, 1e-6f);
            EXPECT_EQ(c.a, 1.f);
        }
}

TEST(TextureScale, EveryRowIsFilledWhateverTheBandSplit) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Bands: one per core, never more than rows, and one alone for a small picture (threads don't pay there).
    struct Case {
        int w, h, newW, newH;
        bool bilinear;
        int bands;
    };
    // The counts fit a minimum of 65536 result pixels per band: 128 x 128 stays on one, and 1024 x
    // 1024 is 16 times that, so at most 16 bands. The case with cores + 1 rows leaves one row over
    // after an even split, which catches a band end that is off by one.
    const Case cases[] = {
        {64, 300, 50, 173, false, 1},  {7, 5, 33, 29, true, 1},      {256, 256, 128, 128, true, 1},
        {10, 10, 10, 1, false, 1},     {10, 10, 3, 1, true, 1},      {64, 64, 65536, cores + 1, false, cores},
        {64, 300, 1024, 1024, true, std::min(cores, 16)}, {300, 64, 1024, 1024, false, std::min(cores, 16)},
    };
    for (const auto& c : cases) {
        Texture2D t(c.w, c.h);
        // Blending white with white gives white, so a pixel of another colour can only come from a
        // row or column that was not filled properly.
        t.SetPixels(std::vector<Color>(static_cast<std::size_t>(c.w) * c.h, Color::White()));
        TextureScale::ThreadedScale(t, c.newW, c.newH, c.bilinear);
        EXPECT_EQ(TextureScale::lastBandCount(), std::min(c.bands, c.newH)) << c.newW << "x" << c.newH;
        for (const Color& p : t.GetPixels()) ASSERT_EQ(p, Color::White()) << c.newW << "x" << c.newH;
    }
}

TEST(TextureScale, HeightOneRunsOnTheCallingThreadAlone) {
    Texture2D t = Ramp(8, 8);
    TextureScale::Point(t, 4, 1);
    EXPECT_EQ(TextureScale::lastBandCount(), 1);
    // ratioX is 8 / 4 = 2, so column 3 reads source column 6.
    EXPECT_EQ(t.GetPixel(3, 0), (Color{6.f, 0.f, 0.f, 1.f}));
}

TEST(TextureScale, SourcesOnePixelWideOrHighStayInside) {
    // Bilinear steps over (size - 1) pixels; a one-pixel source has no next pixel and lerps with itself.
    Texture2D column = Ramp(1, 3);
    TextureScale::Bilinear(column, 4, 5);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(column.GetPixel(x, 0).r, 0.f);
    Texture2D row = Ramp(3, 1);
    TextureScale::Bilinear(row, 5, 4);
    // The step is 2 / 5 = 0.4, so column 4 samples at 1.6, which is red 1 and red 2 blended with
    // weight 0.6.
    EXPECT_NEAR(row.GetPixel(4, 3).r, 4 * (1.f / (5.f / 2.f)), 1e-6f);
}

TEST(TextureScale, EmptySourceOrTargetGivesAnEmptyResult) {
    Texture2D empty(0, 0);
    // With no source pixel to sample, the texture still takes the requested size and its pixels
    // are clear.
    TextureScale::Point(empty, 3, 2);
    EXPECT_EQ(empty.width(), 3);
    EXPECT_EQ(empty.GetPixel(2, 1), Color::Clear());
    Texture2D t = Ramp(4, 4);
    TextureScale::Bilinear(t, 0, 5);
    EXPECT_EQ(t.width(), 0);
    EXPECT_TRUE(t.GetPixels().empty());
}

TEST(TextureScale, CallersOnOtherThreadsTakeTurns) {
    // The two threads use different sizes, so working state mixed between two calls would show as
    // a wrong corner pixel. Both halve the picture: (14, 9) must read (28, 18) here and (19, 19)
    // must read (38, 38) below.
    std::thread other([&] {
        for (int i = 0; i < 5; ++i) {
            Texture2D c = Ramp(30, 20);
            TextureScale::Point(c, 15, 10);
            ASSERT_EQ(c.GetPixel(14, 9), (Color{28.f, 18.f, 0.f, 1.f}));
        }
    });
    for (int i = 0; i < 5; ++i) {
        Texture2D c = Ramp(40, 40);
        TextureScale::Point(c, 20, 20);
        ASSERT_EQ(c.GetPixel(19, 19), (Color{38.f, 38.f, 0.f, 1.f}));
    }
    other.join();
}

}  // namespace
}  // namespace ZelkorGames
