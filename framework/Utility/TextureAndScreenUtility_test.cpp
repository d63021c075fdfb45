/*
 * Exercises the screenshot, PNG, watermark and scaling helpers through textures small enough to
 * check pixel by pixel. Tests that write files or install a screen reader use the fixture, which
 * points the data folder at a folder of their own and puts the shared static state back
 * afterwards. The others work on local textures alone and need no fixture.
 */
#include "framework/Utility/TextureAndScreenUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/Screen.h"
#include "framework/Utility/TextureScale.h"

namespace ZelkorGames {
namespace {

using engine::Color;
using engine::ui::FilterMode;
using engine::ui::Texture2D;

Texture2D Filled(int w, int h, Color c) {
    Texture2D t(w, h);
    t.SetPixels(std::vector<Color>(static_cast<std::size_t>(w) * h, c));
    return t;
}

// Binary mode keeps the bytes unchanged for comparison; a file that can't be opened gives an empty
// vector.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Screenshots and PNG files go into a data folder of the test's own.
class ScreenUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Paths::DataDir();
        // ctest runs each test in its own process at the same time: one folder per test.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("screen_utility_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier, interrupted run may have left, so checks for existing files
        // start from nothing.
        std::filesystem::remove_all(dir_);
        engine::Paths::SetDataDir(dir_.string());
    }
    void TearDown() override {
        engine::Paths::SetDataDir(saved_);
        std::filesystem::remove_all(dir_);
        engine::ui::Screen::Reset();
        // A test's reader may capture its local variables by reference, so it must not stay
        // installed once the test has ended.
        TextureAndScreenUtility::SetScreenReader({});
        TextureAndScreenUtility::photoFilePath.clear();
    }
    std::string saved_;
    std::filesystem::path dir_;
};

TEST(ScreenShotRegion, CropsTheCentreOfTheScreen) {
    struct Case {
        int w, h, yOffect;
        float ratio;
        RectInt expected;
    };
    // For the last case the crop is 1080 wide and 0.75 * 1080 = 810 high, so its bottom is 1200 -
    // 405 + 100 = 895. An offset of 5000 is held to 1200, giving 1200 - 540 + 1200 = 1860.
    const Case cases[] = {
        {1080, 2400, 0, 1.f, {0, 660, 1080, 1080}},        // 2400 / 1080 = 2: the full width
        {1440, 2560, 0, 1.f, {-3, 557, 1446, 1446}},       // 2560 / 1.77, cut
        {1080, 1920, 0, 0.5f, {-2, 689, 1084, 542}},       // wider than the screen
        {1080, 2400, 5000, 1.f, {0, 1860, 1080, 1080}},    // offset clamped to half the height
        {1080, 2400, -5000, 1.f, {0, -540, 1080, 1080}},
        {1080, 2400, 100, 0.75f, {0, 895, 1080, 810}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextureAndScreenUtility::ScreenShotRegion(c.w, c.h, c.yOffect, c.ratio), c.expected) << c.w << "x" << c.h;
}

TEST_F(ScreenUtilityTest, ScreenShotReadsTheCropAfterTheDelayAndHandsItOver) {
    engine::ui::Screen::SetResolution(200, 450);  // 450 / 200 = 2: the full width
    RectInt asked;
    TextureAndScreenUtility::SetScreenReader([&](RectInt region, Texture2D& into) {
        asked = region;
        // Only one pixel is written, with alpha 0, so the checks below can tell what the reader
        // set from what the flattening changed.
        into.SetPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.f});
    });
    std::vector<std::string> events;
    std::shared_ptr<Texture2D> got;
    TextureObserver observer{[&](std::shared_ptr<Texture2D> t) { events.push_back("next"), got = std::move(t); },
                             [&] { events.push_back("completed"); }};
    // A stale path shows that the coroutine clears it before the delay is over.
    TextureAndScreenUtility::photoFilePath = "old";
    engine::Executor ex;
    ex.Add(TextureAndScreenUtility::ScreenShotCoroutine(observer, "shot", 0, 0.5f, 0.1f, true));
    // Half of the 0.1 second delay: the coroutine has begun but must not have delivered anything.
    ex.Resume(0.05f);
    EXPECT_EQ(TextureAndScreenUtility::photoFilePath, "");
    EXPECT_TRUE(events.empty());
    // The bound of four steps makes a coroutine that never finishes fail the test instead of
    // hanging it.
    for (int i = 0; i < 4 && !ex.IsFinished(); ++i) ex.Resume(0.05f);
    ASSERT_TRUE(ex.IsFinished());
    EXPECT_EQ(events, (std::vector<std::string>{"next", "completed"}));
    // The full width of 200 at ratio 0.5 gives a height of 100, and 225 - 50 puts the bottom at
    // 175.
    EXPECT_EQ(asked, (RectInt{0, 175, 200, 100}));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 200);
    EXPECT_EQ(got->height(), 100);
    EXPECT_EQ(got->GetPixel(0, 0), (Color{51 / 255.f, 102 / 255.f, 153 / 255.f, 1.f}));  // 24-bit: no alpha
    // The reader left this pixel alone, so it stays black and only gains full alpha.
    EXPECT_EQ(got->GetPixel(5, 5), Color::Black());
    EXPECT_EQ(TextureAndScreenUtility::photoFilePath, (dir_ / "cache" / "shot.png").string());
    EXPECT_TRUE(std::filesystem::exists(TextureAndScreenUtility::photoFilePath));
}

TEST_F(ScreenUtilityTest, WriteImageToDiskReplacesTheOldFile) {
    const auto path = dir_ / "cache" / "pic.png";
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the old file is complete before it
    // is replaced.
    std::ofstream(path) << "old bytes that are not a picture";
    Texture2D t = Filled(3, 2, {1.f, 0.f, 0.f, 1.f});
    ASSERT_TRUE(TextureAndScreenUtility::WriteImageToDisk("pic", t));
    EXPECT_EQ(TextureAndScreenUtility::photoFilePath, path.string());
    auto bytes = ReadFile(path.string());
    EXPECT_EQ(bytes, t.EncodeToPNG());
    ASSERT_GE(bytes.size(), 8u);
    // The PNG signature has the letters "PNG" from its second byte on.
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(ScreenUtilityTest, WriteImageToDiskReportsWhatItCannotWrite) {
    engine::LogCapture log;
    // A texture without pixels takes the encoding failure path, so no file may appear.
    Texture2D empty(0, 0);
    EXPECT_FALSE(TextureAndScreenUtility::WriteImageToDisk("none", empty));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cache" / "none.png"));
    // Encoding and the temporary file work in this case; it is the rename onto a folder that
    // fails.
    std::filesystem::create_directories(dir_ / "cache" / "taken.png");  // a folder in the file's place
    EXPECT_FALSE(TextureAndScreenUtility::WriteImageToDisk("taken", Filled(1, 1, Color::White())));
}

TEST(AddWatermark, BlendsIntoTheCornerOfThePosition) {
    const Color bg{0.f, 0.f, 0.f, 1.f}, mark{1.f, 1.f, 1.f, 0.5f};
    struct Case {
        WaterMarkPosition position;
        int x, y;  // lower-left corner of the mark
    };
    const Case cases[] = {{WaterMarkPosition::RightTop, 0, 2},
                          {WaterMarkPosition::LeftTop, 2, 2},
                          {WaterMarkPosition::RightBottom, 0, 0},
                          {WaterMarkPosition::LeftBottom, 2, 0}};
    // Both textures are made anew for each position, since the mark is blended into the background
    // in place and the upload count must start at zero.
    for (const auto& c : cases) {
        Texture2D back = Filled(4, 4, bg);
        Texture2D wm = Filled(2, 2, mark);
        EXPECT_EQ(&TextureAndScreenUtility::AddWatermark(back, wm, c.position), &back);
        EXPECT_EQ(back.uploadCount(), 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bool inside = x >= c.x && x < c.x + 2 && y >= c.y && y < c.y + 2;
                // Half of white over black gives 0.5 per colour, and alpha goes from 1 halfway to
                // 0.5, which is 0.75.
                Color want = inside ? Color{0.5f, 0.5f, 0.5f, 0.75f} : bg;
                EXPECT_EQ(back.GetPixel(x, y), want) << static_cast<int>(c.position) << " " << x << "," << y;
            }
    }
}

// Start offsets go negative here: LeftTop begins at (-1, -3), so columns 1 and 2 and rows 3 and 4
// of the mark land on the background.
TEST(AddWatermark, AMarkLargerThanTheBackgroundIsCut) {
    Texture2D back = Filled(2, 2, Color::Black());
    Texture2D wm = Filled(3, 5, Color::White());
    for (auto p : {WaterMarkPosition::RightTop, WaterMarkPosition::LeftTop, WaterMarkPosition::RightBottom,
                   WaterMarkPosition::LeftBottom})
        TextureAndScreenUtility::AddWatermark(back, wm, p);
    for (const Color& c : back.GetPixels()) EXPECT_EQ(c, Color::White());
}

TEST(TextureScaling, ThreadedScalingUsesBilinearOnlyForTheBilinearMode) {
    // Scaling replaces the texture's contents, so each call needs a fresh ramp.
    auto ramp = [] {
        Texture2D t(4, 1);
        for (int x = 0; x < 4; ++x) t.SetPixel(x, 0, {x / 3.f, 0.f, 0.f, 1.f});
        return t;
    };
    // Trilinear must match the nearest-pixel result, as only the Bilinear mode asks for blending.
    for (FilterMode mode : {FilterMode::Point, FilterMode::Bilinear, FilterMode::Trilinear}) {
        Texture2D a = ramp(), b = ramp();
        TextureAndScreenUtility::ScaleTextureUseMutilThread(a, 3, 2, mode);
        TextureScale::ThreadedScale(b, 3, 2, mode == FilterMode::Bilinear);
        EXPECT_EQ(a.GetPixels(), b.GetPixels()) << static_cast<int>(mode);
    }
}

TEST(TextureScaling, DrawnScalingMakesANewOpaqueTextureWithTheFilter) {
    Texture2D src(2, 2);
    src.SetPixel(0, 0, {1.f, 0.f, 0.f, 0.5f});
    src.SetPixel(1, 0, {0.f, 1.f, 0.f, 1.f});
    src.SetPixel(0, 1, {0.f, 0.f, 1.f, 1.f});
    src.SetPixel(1, 1, {1.f, 1.f, 1.f, 1.f});

    auto point = TextureAndScreenUtility::ScaleTextureUseUnityRenderTexture(src, 4, 4, FilterMode::Point);
    EXPECT_EQ(src.filterMode, FilterMode::Point);
    // Setting single pixels uploads nothing; the one upload comes from the scaling call.
    EXPECT_EQ(src.uploadCount(), 1);
    EXPECT_EQ(point->uploadCount(), 0);  // read, not uploaded
    EXPECT_EQ(point->wrapMode, engine::ui::TextureWrapMode::Clamp);
    // Target pixel 1 of 4 falls at 0.75 source texels and reads texel 0, while pixel 2 falls at
    // 1.25 and reads texel 1. The source alpha of 0.5 comes out as 1.
    EXPECT_EQ(point->GetPixel(1, 1), (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(point->GetPixel(2, 0), (Color{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(point->GetPixel(0, 3), (Color{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(point->GetPixel(3, 3), Color::White());

    // Bilinear: the centre of the target lies between all four texels; the edges clamp (wrap mode clamp).
    src.wrapMode = engine::ui::TextureWrapMode::Clamp;
    auto smooth = TextureAndScreenUtility::ScaleTextureUseUnityRenderTexture(src, 3, 3, FilterMode::Bilinear);
    // Each channel is 1 in two of the four texels, so the mean is 0.5, or 127.5 in 8 bits, stored
    // as 128.
    EXPECT_EQ(smooth->GetPixel(1, 1), (Color{128 / 255.f, 128 / 255.f, 128 / 255.f, 1.f}));
    EXPECT_EQ(smooth->GetPixel(0, 0), (Color{1.f, 0.f, 0.f, 1.f}));

    // An empty source has nothing to sample; the target still gets the requested size and is
    // opaque black.
    Texture2D none(0, 0);
    auto empty = TextureAndScreenUtility::ScaleTextureUseUnityRenderTexture(none, 2, 2, FilterMode::Bilinear);
    EXPECT_EQ(empty->GetPixel(1, 1), Color::Black());
}

}  // namespace
}  // namespace ZelkorGames
