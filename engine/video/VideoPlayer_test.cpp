// Clips: VP8 in IVF written and read back, damaged files refused with the reason, the lessons' clips as
// shipped, and the player preparing on a worker, then stepping and looping with the clock (or, when nobody
// sees its pictures, only indexing the clip).
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Paths.h"

namespace engine::video {
namespace {

// Frames of one colour each, a bar moving across them.
VideoFrames Colours(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& colours) {
    VideoFrames f;
    f.width = width;
    f.height = height;
    f.frameRate = 10.f;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto& px = f.rgba.emplace_back(static_cast<std::size_t>(width) * height * 4);
        for (int p = 0; p < width * height; ++p) {
            // The bar sits at column 4i, wrapped at the width. Frames 0 to 3 of a 48 wide clip
            // have it at columns 0, 4, 8 and 12, well away from the pixel at x = 30 that the
            // colour test samples.
            const bool bar = p % width == static_cast<int>(i * 4) % width;
            for (int c = 0; c < 3; ++c) px[p * 4 + c] = bar ? 255 : colours[i][static_cast<std::size_t>(c)];
            px[p * 4 + 3] = 255;
        }
    }
    return f;
}

int Channel(const VideoFrames& f, std::size_t frame, int x, int y, int c) {
    return f.rgba[frame][(static_cast<std::size_t>(y) * f.width + x) * 4 + static_cast<std::size_t>(c)];
}

TEST(VideoClipTest, FramesEncodedAsVp8ComeBackWithTheirSizeCountAndColours) {
    const std::vector<std::array<std::uint8_t, 3>> colours = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {220, 200, 40}};
    std::string error;
    const auto bytes = EncodeIvf(Colours(48, 32, colours), 400000, error);
    ASSERT_FALSE(bytes.empty()) << error;
    const auto back = DecodeIvf(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 48);
    EXPECT_EQ(back->height, 32);
    EXPECT_FLOAT_EQ(back->frameRate, 10.f);
    ASSERT_EQ(back->frameCount(), colours.size());
    // VP8 is lossy and stores colour at a lower resolution than brightness, so the channels are
    // compared within 16 steps and at a point inside a flat area.
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(Channel(*back, i, 30, 20, c), colours[i][static_cast<std::size_t>(c)], 16) << i;
}

TEST(VideoClipTest, DamagedFilesAreRefusedWithTheReason) {
    std::string error;
    auto good = EncodeIvf(Colours(16, 16, {{10, 20, 30}, {40, 50, 60}}), 200000, error);
    ASSERT_FALSE(good.empty()) << error;
    auto otherCodec = good;
    // Bytes 8 to 11 of an IVF header name the codec, so this turns VP80 into VP90 and leaves the
    // rest intact.
    otherCodec[10] = '9';
    auto cut = good;
    // The last frame's size field now promises five more bytes than the file holds.
    cut.resize(good.size() - 5);
    auto huge = good;
    // Byte 13 is the high byte of the little-endian width: 0x7f there makes 16 into 0x7f10, or
    // 32528.
    huge[13] = 0x7f;
    auto otherSize = good;  // the header says 24 wide, the frames are 16
    otherSize[12] = 24;
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {{{'n', 'o', 'p', 'e'}, "not an IVF file"},
                 {otherCodec, "not VP8 video"},
                 {cut, "cut short"},
                 {huge, "a frame size of"},
                 {otherSize, "differs from the file's size"},
                 {std::vector<std::uint8_t>(good.begin(), good.begin() + 32), "no frame"}};
    // Indexing without pictures refuses them alike.
    for (const Case& c : cases) {
        // Cleared before each call, so a reason left by the previous one cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(DecodeIvf(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.says << ": " << error;
        error.clear();
        EXPECT_FALSE(IndexIvf(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << "index: " << c.says << ": " << error;
    }
    const auto indexed = IndexIvf(good, error);
    ASSERT_TRUE(indexed) << error;
    EXPECT_EQ(indexed->frameCount(), 2u);
    EXPECT_TRUE(indexed->rgba.empty());
    // The reason has to name the path, since the player logs the error text without adding the
    // file.
    EXPECT_FALSE(LoadClip("/nonexistent/clip.ivf", error));
    EXPECT_NE(error.find("/nonexistent/clip.ivf"), std::string::npos);
}

TEST(VideoClipTest, EachLessonClipHoldsUpToThreeSecondsOfThePlay) {
    for (const char* name : {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath"}) {
        std::string error;
        const auto clip = LoadClip(Paths::AssetsDir() + "/video/" + name + ".ivf", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->width, 180) << name;
        EXPECT_EQ(clip->height, 320) << name;
        EXPECT_FLOAT_EQ(clip->frameRate, 15.f) << name;
        // At 15 frames a second, 15 to 45 frames are one to three seconds.
        EXPECT_GE(clip->frameCount(), 15u) << name;
        EXPECT_LE(clip->frameCount(), 45u) << name;
        // The night sky at the top, something lit in the middle: a picture of the play, not a blank.
        int lit = 0;
        // The sum is taken before the comparison, so each pixel adds 0 or 1 to lit: 1 when its red
        // and blue together exceed 300. The rows searched hold 36000 pixels, of which more than
        // 200 must pass.
        for (int y = 100; y < 300; ++y)
            for (int x = 0; x < 180; ++x) lit += Channel(*clip, 20, x, y, 0) + Channel(*clip, 20, x, y, 2) > 300;
        EXPECT_GT(lit, 200) << name;
        EXPECT_LT(Channel(*clip, 0, 90, 2, 1), 100) << name;
        // Indexing has to agree with the full decode on count, size and rate, or an unseen player
        // would end on another frame than a seen one.
        const auto index = LoadClip(Paths::AssetsDir() + "/video/" + name + ".ivf", error, nullptr, /*pictures=*/false);
        ASSERT_TRUE(index) << error;
        EXPECT_EQ(index->frameCount(), clip->frameCount()) << name;
        EXPECT_EQ(index->width, 180) << name;
        EXPECT_FLOAT_EQ(index->frameRate, 15.f) << name;
    }
}

TEST(VideoPlayerTest, PreparesOnAWorkerThenStepsAndLoopsWithTheClock) {
    const std::string dir = (std::filesystem::temp_directory_path() / "tuneway_video_test").string();
    std::filesystem::create_directories(dir);
    std::string error;
    const auto bytes = EncodeIvf(Colours(16, 16, {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}}), 200000, error);
    std::ofstream(dir + "/clip.ivf", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    // The assets folder is shared by the whole process, so the old one is kept here and put back
    // at the end for tests that read the shipped clips.
    const std::string assets = Paths::AssetsDir();
    Paths::SetAssetsDir(dir);

    VideoPlayer player;
    int prepared = 0;
    auto connection = player.prepareCompleted.Connect([&](VideoPlayer&) { ++prepared; });
    player.SetClip("clip.ivf");
    // Holds even if the worker has already finished: the future stays valid until an Advance
    // collects it.
    EXPECT_TRUE(player.isPreparing());
    EXPECT_FALSE(player.texture());
    // Waits at most 400 times 5 ms, about two seconds. Advance(0) does the collecting without
    // moving the clock; without it the player would never become prepared. A failed read lets the
    // loop run out, and the assertion below prints why.
    for (int i = 0; i < 400 && !player.isPrepared(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        player.Advance(0.f);
    }
    ASSERT_TRUE(player.isPrepared()) << player.error();
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(player.texture());
    EXPECT_EQ(player.texture()->width(), 16);
    EXPECT_GT(player.texture()->GetPixel(8, 8).r, 0.6f);  // the red first frame
    player.SetClip("clip.ivf");                           // the same clip again: nothing new
    EXPECT_FALSE(player.isPreparing());

    // The clock reads 0.05, 0.15, 0.25 and then 0.35, which wraps at 0.3 to 0.05, hence frames 0,
    // 1, 2, 0. Stepping from the middle of a frame keeps rounding away from the frame borders. A
    // green of 0 means that the step's colour is not checked.
    struct Step {
        float seconds;
        int frame;
        float green;
    } steps[] = {{0.05f, 0, 0.f}, {0.1f, 1, 0.6f}, {0.1f, 2, 0.f}, {0.1f, 0, 0.f}};  // 10 frames a second, looping
    for (const Step& s : steps) {
        player.Advance(s.seconds);
        EXPECT_EQ(player.frame(), s.frame) << s.seconds;
        if (s.green > 0.f) {
            EXPECT_GT(player.texture()->GetPixel(8, 8).g, s.green);
        }
    }
    player.isLooping = false;
    // From 0.05 this reaches 0.55, past the 0.3 s length; without looping the player stops and
    // holds the last frame.
    player.Advance(0.5f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.frame(), 2);

    // Let go while reading: nothing arrives later, and the next Prepare reads the clip afresh. Let go once
    // read: the picture goes too.
    for (int round = 0; round < 2; ++round) {
        // Round 0 releases without ever calling Advance, so the result is still uncollected
        // whether or not the worker is done; round 1 releases after the clip has been prepared.
        VideoPlayer again;
        auto seen = again.prepareCompleted.Connect([&](VideoPlayer&) { ++prepared; });
        again.SetClip("clip.ivf");
        if (round == 1)
            for (int i = 0; i < 400 && !again.isPrepared(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                again.Advance(0.f);
            }
        const int before = prepared;
        again.Release();
        EXPECT_FALSE(again.isPreparing());
        EXPECT_FALSE(again.isPrepared());
        EXPECT_FALSE(again.texture());
        // Release has dropped the future, so this step finds nothing to collect and raises no
        // event.
        again.Advance(0.1f);
        EXPECT_EQ(prepared, before);
        // Release keeps the clip's name and forgets only that it was prepared, so Prepare needs no
        // new SetClip.
        again.Prepare();
        ASSERT_TRUE(again.isPreparing());
        for (int i = 0; i < 400 && !again.isPrepared(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            again.Advance(0.f);
        }
        EXPECT_TRUE(again.isPrepared()) << again.error();
        EXPECT_EQ(prepared, before + 1);
    }
    // Set before the decode starts, so the outcome does not depend on timing.
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(DecodeIvf(bytes, error, &cancel));
    EXPECT_EQ(error, "cancelled");

    VideoPlayer missing;
    missing.SetClip("absent.ivf");
    // Waits for preparing to end rather than for prepared, which a missing file never reaches.
    for (int i = 0; i < 400 && missing.isPreparing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        missing.Advance(0.f);
    }
    EXPECT_FALSE(missing.isPrepared());
    EXPECT_NE(missing.error().find("absent.ivf"), std::string::npos);

    // Nobody sees the pictures: the clip is prepared on the next frame, without a worker, and steps, loops
    // and ends on the same frames; its texture has the clip's size but no picture is ever put in it.
    VideoPlayer::SetPicturesSeen(false);
    VideoPlayer unseen;
    int unseenPrepared = 0;
    auto unseenConnection = unseen.prepareCompleted.Connect([&](VideoPlayer&) { ++unseenPrepared; });
    unseen.SetClip("clip.ivf");
    // The setting is read when SetClip prepares, so turning it back now does not affect this
    // player.
    VideoPlayer::SetPicturesSeen(true);
    // One step is enough, as the indexed result was ready before SetClip returned.
    unseen.Advance(0.f);
    ASSERT_TRUE(unseen.isPrepared()) << unseen.error();
    EXPECT_EQ(unseenPrepared, 1);
    EXPECT_EQ(unseen.frameCount(), 3);
    ASSERT_TRUE(unseen.texture());
    EXPECT_EQ(unseen.texture()->width(), 16);
    for (const Step& s : steps) {
        unseen.Advance(s.seconds);
        EXPECT_EQ(unseen.frame(), s.frame) << s.seconds;
    }
    unseen.isLooping = false;
    unseen.Advance(0.5f);
    EXPECT_FALSE(unseen.isPlaying());
    EXPECT_EQ(unseen.frame(), 2);
    // No upload, and an alpha of 0 where ShowFrame would have written 1, show that no picture
    // reached the texture.
    EXPECT_EQ(unseen.texture()->uploadCount(), 0);
    EXPECT_EQ(unseen.texture()->GetPixel(8, 8).a, 0.f);

    Paths::SetAssetsDir(assets);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::video
