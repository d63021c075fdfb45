// The program's render devices end to end: an offscreen screenshot, and the refusals around it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/testing/RunProgram.h"

namespace {

using app_testing::RunResult;

// Mesa's driver keeps allocations past its unloading at exit, which the leak checker can't attribute.
RunResult Launch(const std::string& args) {
    return app_testing::Launch(args, "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy");
}

std::string TempDir(const std::string& name) { return app_testing::TempDir("tuneway_render_", name); }

// Width and height from a PNG's header; zeros when it is none.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

}  // namespace

TEST(RenderRunTest, OffscreenScreenshotAtAPlayTimeIsWrittenAsPng) {
    const std::string data = TempDir("shot");
    const std::string file = data + "/frame.png";
    RunResult r = Launch("--offscreen --fixed-dt 0.016 --screenshot 0.2 " + file + " --data-dir " + data);
    if (r.code != 0 && r.output.find("no EGL") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Screenshot of play time 0.2"), std::string::npos) << r.output;
    EXPECT_EQ(PngSize(file), (std::pair<int, int>{540, 960}));
    EXPECT_EQ(r.output.find("[Renderer]"), std::string::npos) << r.output;  // no invalid frame, no GL error
    std::filesystem::remove_all(data);
}

TEST(RenderRunTest, AScreenshotThatCantBeTakenIsAFailure) {
    const std::string data = TempDir("refuse");
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--headless --screenshot 1 " + data + "/a.png", "--screenshot needs a renderer"},
        {"--offscreen --screenshot soon " + data + "/a.png", "the play time must be a number"},
        {"--offscreen --fixed-dt 0.016 --frames 3 --screenshot 100 " + data + "/a.png", "No screenshot: the run ended"},
    };
    for (const Case& c : cases) {
        RunResult r = Launch(c.args + " --data-dir " + data);
        if (r.output.find("no EGL") != std::string::npos) continue;
        EXPECT_EQ(r.code, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(data + "/a.png"));
    std::filesystem::remove_all(data);
}
