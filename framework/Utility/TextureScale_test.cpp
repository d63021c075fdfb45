#include "framework/Utility/TextureScale.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(TextureScale, PointPicksTheSourcePixelOfEachStep) {
    Texture2D t = Ramp(4, 2);
    TextureScale::Point(t, 2, 4);
    ASSERT_EQ(t.width(), 2);
    ASSERT_EQ(t.height(), 4);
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
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            Color c = t.GetPixel(x, y);
            EXPECT_NEAR(c.r, x * third, 1e-6f);
            EXPECT_NEAR(c.g, y * third, 1e-6f);
            EXPECT_EQ(c.a, 1.f);
        }
}

TEST(TextureScale, EveryRowIsFilledWhateverTheBandSplit) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        int w, h, newW, newH;
        bool bilinear;
    };
    const Case cases[] = {
        {64, 300, 50, 173, false}, {64, 300, 50, 173, true}, {7, 5, 33, 29, true},
        {10, 10, 10, 1, false},   {10, 10, 3, 1, true},     {5, 5, 9, cores + 1, false},
    };
    for (const auto& c : cases) {
        Texture2D t(c.w, c.h);
        t.SetPixels(std::vector<Color>(static_cast<std::size_t>(c.w) * c.h, Color::White()));
        TextureScale::ThreadedScale(t, c.newW, c.newH, c.bilinear);
        EXPECT_EQ(TextureScale::lastBandCount(), std::min(cores, c.newH));
        for (const Color& p : t.GetPixels()) ASSERT_EQ(p, Color::White()) << c.newW << "x" << c.newH;
    }
}

TEST(TextureScale, HeightOneRunsOnTheCallingThreadAlone) {
    Texture2D t = Ramp(8, 8);
    TextureScale::Point(t, 4, 1);
    EXPECT_EQ(TextureScale::lastBandCount(), 1);
    EXPECT_EQ(t.GetPixel(3, 0), (Color{6.f, 0.f, 0.f, 1.f}));
}

TEST(TextureScale, SourcesOnePixelWideOrHighStayInside) {
    // Bilinear steps over (size - 1) pixels; a one-pixel source has no next pixel and lerps with itself.
    Texture2D column = Ramp(1, 3);
    TextureScale::Bilinear(column, 4, 5);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(column.GetPixel(x, 0).r, 0.f);
    Texture2D row = Ramp(3, 1);
    TextureScale::Bilinear(row, 5, 4);
    EXPECT_NEAR(row.GetPixel(4, 3).r, 4 * (1.f / (5.f / 2.f)), 1e-6f);
}

TEST(TextureScale, EmptySourceOrTargetGivesAnEmptyResult) {
    Texture2D empty(0, 0);
    TextureScale::Point(empty, 3, 2);
    EXPECT_EQ(empty.width(), 3);
    EXPECT_EQ(empty.GetPixel(2, 1), Color::Clear());
    Texture2D t = Ramp(4, 4);
    TextureScale::Bilinear(t, 0, 5);
    EXPECT_EQ(t.width(), 0);
    EXPECT_TRUE(t.GetPixels().empty());
}

TEST(TextureScale, CallersOnOtherThreadsTakeTurns) {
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
