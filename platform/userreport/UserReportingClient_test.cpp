/*
 * Exercises user reports from screenshot to delivery, first with a platform that writes into a
 * temporary folder, then with one that posts to an HTTP server on the loopback address. A typical
 * test sets up a synthetic frame, takes screenshots, builds a report from them, sends it and
 * checks what arrived. Building and sending answer through callbacks that run in the client's
 * Update, so the tests drive that step themselves. Client, platform and frame source hang on
 * static UserReporting state, which the fixture clears after each test.
 */
#include "platform/userreport/UserReportingClient.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/testing/LoopbackServer.h"

namespace platform::userreport {
namespace {

namespace fs = std::filesystem;

class UserReportingClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is made here; the random number keeps test runs apart, and the directory
        // appears once something is written to it.
        folder = fs::temp_directory_path() / ("reports_" + std::to_string(std::random_device{}()));
        auto platform = std::make_unique<FolderUserReportingPlatform>(folder.string());
        // Taken before the move, as Configure receives the ownership. Use the pointer only while
        // this platform is the configured one.
        folderPlatform = platform.get();
        UserReporting::Configure(std::move(platform));
    }
    void TearDown() override {
        // The client goes before the folder it writes to. The frame source is static state, so it
        // is cleared to keep it from the next test. remove_all accepts a folder that was never
        // created.
        UserReporting::Reset();
        UserReporting::SetFrameSource(nullptr);
        fs::remove_all(folder);
    }
    // A frame of the given size: red on the top half, blue below.
    static void UseFrame(int w, int h) {
        UserReporting::SetFrameSource([w, h](int& width, int& height, std::vector<std::uint8_t>& rgba) {
            width = w;
            height = h;
            // Filling with 255 makes the alpha opaque, since the loop below sets only the other
            // three bytes. The cast comes first so that the byte count is computed in size_t.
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
    // The expected scale is the smaller of the two box ratios, at most 1: for 1080x1920 in 512x512
    // it is 512 / 1920, which gives 1080 * 512 / 1920 = 288 by 512.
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
        // Building the report uses up the pending screenshot, so each case finds exactly one.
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
    // 288 is the width of the 512 box picture; the other one fitted its box unscaled and is 1080
    // wide.
    EXPECT_EQ(report->thumbnail.width, 288);
    // The screenshots went with that report; the next one starts without any.
    auto next = MakeReport();
    EXPECT_TRUE(next->screenshots.empty());
    EXPECT_NE(next->identifier, report->identifier);

    // With no frame source a screenshot request adds nothing, not even an empty picture.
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
    // The file name tries to climb out of the attachments folder. On disk its slashes and space
    // are expected as underscores, which leaves one plain name inside.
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
    // The walk covers the whole temporary folder but names are relative to the report's own, so
    // that one shows as "." and a file written beside it would show with a leading ".." and break
    // the comparison.
    for (const auto& e : fs::recursive_directory_iterator(folder)) files.push_back(fs::relative(e.path(), dir).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".", "attachments", "attachments/.._.._Sample_Attachment.txt", "report.json",
                                               "screenshot_0.png", "screenshot_1.png", "thumbnail.png"}));
    const auto json = nlohmann::json::parse(std::ifstream(dir / "report.json"));
    EXPECT_EQ(json["summary"], "Notes freeze");
    EXPECT_EQ(json["fields"][0], (nlohmann::json{{"name", "Description"}, {"value", "After the second song"}}));
    // 64x32 in a 16x16 box becomes 16x8. The whole object is compared, so picture data must not be
    // in this JSON; it is in the PNG files.
    EXPECT_EQ(json["screenshots"][1], (nlohmann::json{{"width", 16}, {"height", 8}}));
    // The PNG files are the screenshots themselves.
    std::ifstream png(dir / "screenshot_0.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(UserReportingClientTest, AReportWhoseIdIsNotOursIsRefusedAndWritesNothing) {
    // The identifier names the report's folder, so a slash or ".." in it could lead elsewhere:
    // "../outside" would land next to the temporary folder.
    for (const std::string id : {"", "../outside", "a/b", ".."}) {
        auto report = MakeReport();
        report->identifier = id;
        std::optional<bool> result;
        Client().SendUserReport(report, nullptr, [&](bool ok, std::shared_ptr<UserReport>) { result = ok; });
        Client().Update();
        EXPECT_EQ(result, false) << id;
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "outside"));
    // is_empty throws for a path that does not exist, so existence is tested first.
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

TEST_F(UserReportingClientTest, PostsAreRecordedAndAnsweredAsNotSent) {
    std::optional<bool> answer;
    // The folder platform answers within the call, so no Update is needed before the check.
    Client().Platform().Post("/api/userreporting/projects/p/ping", "application/json", "\"Ping\"", nullptr,
                             [&](bool ok, const std::string&) { answer = ok; });
    EXPECT_EQ(answer, false);
    EXPECT_EQ(folderPlatform->posts, (std::vector<std::string>{"/api/userreporting/projects/p/ping"}));
}

// ---- posting to a report endpoint ----

// A report endpoint on 127.0.0.1 that answers with the status it is set to and keeps what it was sent.
class ReportServer {
public:
    // The handler matches every path, so a request to a wrong one is recorded too and shows in a
    // test. It takes the mutex because it can run on a server thread while the test uses the same
    // members.
    ReportServer() {
        server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            posts_.push_back({req.path, req.get_header_value("Content-Type"), req.body});
            res.status = status_;
            res.set_content("{}", "application/json");
        });
        server_.StartListening();
    }
    // Members are destroyed in reverse order, posts_ and mutex_ before server_. Listening has to
    // end here, while everything the handler uses still exists.
    ~ReportServer() {
        server_.StopListening();
    }
    std::string Url(const std::string& path) const { return server_.Address() + path; }
    void SetStatus(int status) {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    struct Post {
        std::string path, contentType, body;
    };
    std::vector<Post> Posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    platform::testing::LoopbackServer server_;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::vector<Post> posts_;
};

// Runs the client against an HTTP platform. The base SetUp configures the folder platform first
// and UseEndpoint replaces it, so call UseEndpoint before sending and leave folderPlatform alone
// afterwards. The temporary folder then serves for reports that could not be posted.
class ReportEndpointTest : public UserReportingClientTest {
protected:
    void UseEndpoint(const std::string& url) {
        auto platform = std::make_unique<HttpUserReportingPlatform>(url, folder.string());
        http = platform.get();
        UserReporting::Configure(std::move(platform));
    }
    // Sends and runs the client's update step until the answer; none may come outside it.
    std::optional<bool> Send(std::shared_ptr<UserReport> report, float* uploaded = nullptr) {
        std::optional<bool> result;
        Client().SendUserReport(
            report, [&](float up, float) { if (uploaded) *uploaded = up; },
            [&](bool ok, std::shared_ptr<UserReport>) { result = ok; });
        // The answer waits on the network, so the number of steps is unknown. The limit turns a
        // missing answer into an empty optional rather than a hang.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!result && std::chrono::steady_clock::now() < limit) {
            Client().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }
    // The single 16x8 picture serves as screenshot and thumbnail alike, so both parts of the
    // posted JSON can be checked.
    std::shared_ptr<UserReport> ReportWithPicture() {
        UseFrame(64, 32);
        Client().TakeScreenshot(16, 16, nullptr);
        auto report = MakeReport();
        report->summary = "Notes freeze";
        report->fields.push_back({"EmailInput", "rider@example.com"});
        report->attachments.push_back({"Sample Attachment.txt", "SampleAttachment.txt", "text/plain", "This is a sample attachment."});
        return report;
    }
    bool KeptInFolder(const UserReport& report) const { return fs::exists(folder / report.identifier / "report.json"); }

    ReportServer server;
    HttpUserReportingPlatform* http = nullptr;
};

TEST_F(ReportEndpointTest, AReportIsPostedAsJsonWithItsAttachmentsAndPictures) {
    UseEndpoint(server.Url("/reports/new"));
    auto report = ReportWithPicture();
    float uploaded = 0.f;
    ASSERT_EQ(Send(report, &uploaded), true);
    EXPECT_FLOAT_EQ(uploaded, 1.f);
    const auto posts = server.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/reports/new");
    EXPECT_EQ(posts[0].contentType, "application/json");
    const auto json = nlohmann::json::parse(posts[0].body);
    EXPECT_EQ(json["identifier"], report->identifier);
    EXPECT_EQ(json["summary"], "Notes freeze");
    EXPECT_EQ(json["fields"][0], (nlohmann::json{{"name", "EmailInput"}, {"value", "rider@example.com"}}));
    EXPECT_EQ(json["attachments"][0]["fileName"], "SampleAttachment.txt");
    EXPECT_EQ(json["attachments"][0]["dataBase64"], "VGhpcyBpcyBhIHNhbXBsZSBhdHRhY2htZW50Lg==");
    // Unlike report.json in the folder, the posted JSON carries the picture data inline.
    EXPECT_EQ(json["screenshots"][0]["dataBase64"], report->screenshots[0].dataBase64);
    EXPECT_EQ(json["thumbnail"]["dataBase64"], report->thumbnail.dataBase64);
    EXPECT_FALSE(report->thumbnail.dataBase64.empty());
    // Posted, so not kept.
    EXPECT_FALSE(KeptInFolder(*report));
}

TEST_F(ReportEndpointTest, AFailedPostKeepsTheReportInTheFolderAndSaysNotSent) {
    // An error status and a failed connection must end alike: answer false, report kept, error
    // logged.
    const struct {
        const char* what;
        int status;  // 0: nobody listens
    } cases[] = {{"a server error", 500}, {"a refusal", 403}, {"no server", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.status != 0) {
            server.SetStatus(c.status);
            UseEndpoint(server.Url("/reports"));
        } else {
            // Relies on nothing listening on port 1, so that the connection fails.
            UseEndpoint("http://127.0.0.1:1/reports");
        }
        auto report = ReportWithPicture();
        engine::LogCapture capture;
        EXPECT_EQ(Send(report), false);
        EXPECT_TRUE(KeptInFolder(*report));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "kept in the reports folder"));
    }
}

TEST_F(ReportEndpointTest, PingsGoToTheEndpointsOwnServer) {
    // The endpoint has a path of its own, which must not end up in front of the ping's path: only
    // scheme, host and port are taken over.
    UseEndpoint(server.Url("/reports/new"));
    std::optional<bool> answer;
    Client().Platform().Post("/api/userreporting/projects/p/ping", "application/json", "\"Ping\"", nullptr,
                             [&](bool ok, const std::string&) { answer = ok; });
    EXPECT_FALSE(answer);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer && std::chrono::steady_clock::now() < limit) {
        Client().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answer, true);
    ASSERT_EQ(server.Posts().size(), 1u);
    EXPECT_EQ(server.Posts()[0].path, "/api/userreporting/projects/p/ping");
    EXPECT_EQ(server.Posts()[0].body, "\"Ping\"");
}

TEST_F(ReportEndpointTest, TheEndpointIsASettingOfTheDataFolderNoneByDefault) {
    // The data folder is a global setting and is put back at the end. The checks are EXPECTs,
    // which carry on after a failure; an ASSERT would return before that.
    const std::string previous = engine::Paths::DataDir();
    engine::Paths::SetDataDir(folder.string());
    fs::create_directories(folder);
    const struct {
        const char* what;
        std::optional<std::string> file;
        bool posts;
    } cases[] = {
        {"no setting", std::nullopt, false},
        {"an endpoint", R"({"endpoint": "https://reports.example.com/new"})", true},
        {"an empty one", R"({"endpoint": ""})", false},
        {"another scheme", R"({"endpoint": "file:///tmp/reports"})", false},
        {"not JSON", "endpoint=x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / UserReporting::kSettingsFile);
        // The temporary stream closes at the end of the statement, so the text is written out
        // before DefaultPlatform looks for it.
        if (c.file) std::ofstream(folder / UserReporting::kSettingsFile) << *c.file;
        auto platform = UserReporting::DefaultPlatform();
        auto* posting = dynamic_cast<HttpUserReportingPlatform*>(platform.get());
        EXPECT_EQ(posting != nullptr, c.posts);
        if (posting) {
            EXPECT_EQ(posting->endpoint(), "https://reports.example.com/new");
        }
    }
    engine::Paths::SetDataDir(previous);
}

}  // namespace
}  // namespace platform::userreport
