// Unattended runs against a song server on 127.0.0.1 that answers badly, and over damaged cache files: each
// run ends by itself, with one line saying why, and with status 1 when it could not play.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/RunProgram.h"
#include "platform/testing/FakeCloudServer.h"

namespace {

namespace fs = std::filesystem;
using app_testing::Launch;
using app_testing::RunResult;
using platform::testing::FakeCloudServer;

const std::string kAudio = "SongData/Android_Songs/NeonRush.ogg";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountLines(const std::string& text, const std::string& fragment) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

// The largest resident size of any run so far, in MB.
long PeakChildMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

// A run that hangs is ended at a minute (status 124) rather than holding the test suite. The song is one the
// store serves (the default song ships in the package and never asks the store).
RunResult Play(const std::string& data) {
    return Launch("--headless --song NeonRush --data-dir " + data, "timeout -s KILL 60");
}

class SongServerTest : public ::testing::Test {
public:
    SongServerTest() : data_(app_testing::TempDir("tuneway_server_", Name())) {
        // The server holds the whole catalogue of the assets folder.
        const fs::path songs = fs::path(TUNEWAY_SOURCE_ASSETS) / "songs";
        for (const auto& entry : fs::recursive_directory_iterator(songs))
            if (entry.is_regular_file()) server_.Put(fs::relative(entry.path(), songs).string(), ReadFile(entry.path()));
        // Short limits, so a stalled transfer ends in seconds.
        std::ofstream(data_ + "/cloud_storage.json")
            << R"({"serviceAddress": ")" << server_.Settings().serviceAddress
            << R"(", "bucket": "tuneway-test", "timeoutSeconds": 8, "lowSpeedBytesPerSecond": 100, "lowSpeedSeconds": 2})";
    }
    ~SongServerTest() override { fs::remove_all(data_); }
    static std::string Name() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::string data_;
    FakeCloudServer server_{"tuneway-test"};
};

TEST_F(SongServerTest, AGoodServerIsPlayedFromAndItsAudioCached) {
    RunResult r = Play(data_);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Result: NeonRush_Easy score 100000"), std::string::npos) << r.output;
    EXPECT_EQ(ReadFile(data_ + "/Music/NeonRush.ogg"), ReadFile(fs::path(TUNEWAY_SOURCE_ASSETS) / "songs" / kAudio));
}

// Every hostile answer for the song's audio: no retries, a line naming the cause, status 1, bounded memory,
// and nothing kept in the cache.
struct HostileAnswer {
    const char* name;
    std::function<void(SongServerTest&)> arrange;
    std::string says;
};

void PrintTo(const HostileAnswer& answer, std::ostream* out) { *out << answer.name; }

class HostileSongServer : public SongServerTest, public ::testing::WithParamInterface<HostileAnswer> {};

TEST_P(HostileSongServer, EndsTheRunWithOneLine) {
    GetParam().arrange(*this);
    RunResult r = Play(data_);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(CountLines(r.output, "tuneway: the song NeonRush_Easy can't be played: "), 1) << r.output;
    EXPECT_EQ(CountLines(r.output, "The song NeonRush_Easy could not be loaded"), 1) << "started once only\n" << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("tuneway: the song")) {
            EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
        }
    EXPECT_EQ(r.output.find("Result:"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data_ + "/Music/NeonRush.ogg"));
    // The game under the sanitizers needs a few hundred MB; an unbounded body would take gigabytes.
    EXPECT_LT(PeakChildMegabytes(), 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileSongServer,
    ::testing::Values(
        HostileAnswer{"Unreachable",
                      [](SongServerTest& t) {
                          std::ofstream(t.data_ + "/cloud_storage.json")
                              << R"({"serviceAddress": "http://127.0.0.1:9", "bucket": "tuneway-test", "connectTimeoutSeconds": 2})";
                      },
                      "failed"},
        HostileAnswer{"EndlessBody", [](SongServerTest& t) { t.server_.SetFault(kAudio, FakeCloudServer::Fault::Endless()); },
                      "cap of 64 MB"},
        HostileAnswer{"SlowBody", [](SongServerTest& t) { t.server_.SetFault(kAudio, FakeCloudServer::Fault::Slow(1.0)); },
                      "too slow"},
        HostileAnswer{"RedirectLoop",
                      [](SongServerTest& t) { t.server_.SetFault(kAudio, FakeCloudServer::Fault::RedirectLoop()); },
                      "redirect"},
        HostileAnswer{"PartialTransfer",
                      [](SongServerTest& t) { t.server_.SetFault(kAudio, FakeCloudServer::Fault::CutContent()); },
                      "failed"},
        // A file where the Music folder belongs: the download has nowhere to go.
        HostileAnswer{"MusicFolderUnwritable",
                      [](SongServerTest& t) { std::ofstream(t.data_ + "/Music") << "not a folder"; },
                      "could not be written"},
        HostileAnswer{"NotAudio", [](SongServerTest& t) { t.server_.Put(kAudio, "<html>not a song</html>"); },
                      "is unreadable"},
        HostileAnswer{"WrongMd5",
                      [](SongServerTest& t) {
                          t.server_.SetFault(kAudio, FakeCloudServer::Fault::Md5("AAAAAAAAAAAAAAAAAAAAAA=="));
                      },
                      "does not match the store's MD5"}),
    [](const ::testing::TestParamInfo<HostileAnswer>& info) { return std::string(info.param.name); });

// A cached audio file damaged between runs is set aside at the next start and downloaded again.
TEST_F(SongServerTest, ADamagedCachedAudioFileIsReplacedAtTheNextStart) {
    ASSERT_EQ(Play(data_).code, 0);
    const std::string cached = data_ + "/Music/NeonRush.ogg";
    const std::string whole = ReadFile(cached);
    ASSERT_FALSE(whole.empty());
    fs::resize_file(cached, whole.size() / 2);
    RunResult r = Play(data_);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Result: NeonRush_Easy"), std::string::npos) << r.output;
    EXPECT_EQ(CountLines(r.output, "Set aside " + cached), 1) << r.output;
    EXPECT_EQ(ReadFile(cached), whole);
    EXPECT_EQ(server_.ContentRequests(kAudio), 2);
}

}  // namespace
