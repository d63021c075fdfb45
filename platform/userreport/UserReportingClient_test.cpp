#include "platform/userreport/UserReportingClient.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform::userreport {
namespace {

namespace fs = std::filesystem;

class UserReportingClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("reports_" + std::to_string(std::random_device{}()));
        auto platform = std::make_unique<FolderUserReportingPlatform>(folder.string());
        folderPlatform = platform.get();
        UserReporting::Configure(std::move(platform));
    }
    void TearDown() override {
        UserReporting::Reset();
        UserReporting::SetFrameSource(nullptr);
        fs::remove_all(folder);
    }
    // A frame of the given size: red on the top half, blue below.
    static void UseFrame(int w, int h) {
        UserReporting::SetFrameSource([w, h](int& width, int& height, std::vector<std::uint8_t>& rgba) {
            width = w;
            height = h;
            rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                    p[0] = y < h / 2 ? 255 : 0;
                    p[1] = 0;
                    p[2] = y < h / 2 ? 0 : 255;
                }
            return true;
        });
    }
    std::shared_ptr<UserReport> MakeReport() {
        std::shared_ptr<UserReport> made;
        Client().CreateUserReport([&](std::shared_ptr<UserReport> r) { made = std::move(r); });
        EXPECT_EQ(made, nullptr);  // answers come with the client's update step
        Client().Update();
        return made;
    }
    UserReportingClient& Client() { return *UserReporting::CurrentClient(); }

    fs::path folder;
    FolderUserReportingPlatform* folderPlatform = nullptr;
};

TEST_F(UserReportingClientTest, ScreenshotsShrinkToFitTheirBoxKeepingTheAspect) {
    const struct {
        int w, h, maxW, maxH, wantW, wantH;
    } cases[] = {
        {1080, 1920, 2048, 2048, 1080, 1920},  // never scaled up
        {1080, 1920, 512, 512, 288, 512},
        {4096, 1024, 2048, 2048, 2048, 512},
        {3000, 3000, 512, 512, 512, 512},
    };
    for (const auto& c : cases) {
        UseFrame(c.w, c.h);
        Client().TakeScreenshot(c.maxW, c.maxH, nullptr);
        auto report = MakeReport();
        ASSERT_NE(report, nullptr);
        ASSERT_EQ(report->screenshots.size(), 1u);
        EXPECT_EQ(report->screenshots[0].width, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(report->screenshots[0].height, c.wantH) << c.w << "x" << c.h;
        EXPECT_FALSE(report->screenshots[0].dataBase64.empty());
    }
}

TEST_F(UserReportingClientTest, AReportCarriesTheDeviceDataAndItsSmallestScreenshotAsThumbnail) {
    UserReporting::projectIdentifier = "tuneway-project";
    UseFrame(1080, 1920);
    Client().TakeScreenshot(2048, 2048, nullptr);
    Client().TakeScreenshot(512, 512, nullptr);
    auto report = MakeReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->identifier.size(), 32u);
    EXPECT_EQ(report->projectIdentifier, "tuneway-project");
    EXPECT_EQ(report->deviceMetadata.at(0).name, "Platform");
    EXPECT_EQ(report->deviceMetadata.at(0).value, "Linux");
    EXPECT_EQ(report->screenshots.size(), 2u);
    EXPECT_EQ(report->thumbnail.width, 288);
    // The screenshots went with that report; the next one starts without any.
    auto next = MakeReport();
    EXPECT_TRUE(next->screenshots.empty());
    EXPECT_NE(next->identifier, report->identifier);

    UserReporting::SetFrameSource(nullptr);
    Client().TakeScreenshot(512, 512, nullptr);
    EXPECT_TRUE(MakeReport()->screenshots.empty());
}

TEST_F(UserReportingClientTest, ASentReportIsWrittenWholeIntoItsOwnFolder) {
    UseFrame(64, 32);
    Client().TakeScreenshot(2048, 2048, nullptr);
    Client().TakeScreenshot(16, 16, nullptr);
    auto report = MakeReport();
    report->summary = "Notes freeze";
    report->fields.push_back({"Description", "After the second song"});
    report->attachments.push_back({"Sample Attachment.txt", "../../Sample Attachment.txt", "text/plain", "hello"});
    std::optional<bool> result;
    float uploaded = 0.f;
    Client().SendUserReport(report, [&](float up, float) { uploaded = up; }, [&](bool ok, std::shared_ptr<UserReport>) { result = ok; });
    EXPECT_FALSE(result.has_value());
    Client().Update();
    ASSERT_EQ(result, true);
    EXPECT_FLOAT_EQ(uploaded, 1.f);

    const fs::path dir = folder / report->identifier;
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) files.push_back(fs::relative(e.path(), dir).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".", "attachments", "attachments/.._.._Sample_Attachment.txt", "report.json",
                                               "screenshot_0.png", "screenshot_1.png", "thumbnail.png"}));
    const auto json = nlohmann::json::parse(std::ifstream(dir / "report.json"));
    EXPECT_EQ(json["summary"], "Notes freeze");
    EXPECT_EQ(json["fields"][0], (nlohmann::json{{"name", "Description"}, {"value", "After the second song"}}));
    EXPECT_EQ(json["screenshots"][1], (nlohmann::json{{"width", 16}, {"height", 8}}));
    // The PNG files are the screenshots themselves.
    std::ifstream png(dir / "screenshot_0.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(UserReportingClientTest, AReportWhoseIdIsNotOursIsRefusedAndWritesNothing) {
    for (const std::string id : {"", "../outside", "a/b", ".."}) {
        auto report = MakeReport();
        report->identifier = id;
        std::optional<bool> result;
        Client().SendUserReport(report, nullptr, [&](bool ok, std::shared_ptr<UserReport>) { result = ok; });
        Client().Update();
        EXPECT_EQ(result, false) << id;
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "outside"));
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

TEST_F(UserReportingClientTest, PostsAreRecordedAndAnsweredAsNotSent) {
    std::optional<bool> answer;
    Client().Platform().Post("/api/userreporting/projects/p/ping", "application/json", "\"Ping\"", nullptr,
                             [&](bool ok, const std::string&) { answer = ok; });
    EXPECT_EQ(answer, false);
    EXPECT_EQ(folderPlatform->posts, (std::vector<std::string>{"/api/userreporting/projects/p/ping"}));
}

}  // namespace
}  // namespace platform::userreport
