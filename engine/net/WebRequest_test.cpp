#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

// Polls like the frame loop until the request is done or a real-time limit passes.
void PollUntilDone(WebClient& client, const WebRequest& request, float frameDelta = 0.f) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < limit) {
        client.Poll(frameDelta);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tuneway_web_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::string& content) {
        auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path dir_;
    WebClient client_;
};

TEST_F(WebRequestTest, ReadsLocalFilesAndDeliversOnlyInPoll) {
    const std::string content(300 * 1024, 'x');
    auto request = client_.Get("file://" + Write("big.bin", content).string());
    std::vector<float> progress;
    int completions = 0;
    const auto mainThread = std::this_thread::get_id();
    request->onProgress = [&](float p) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        progress.push_back(p);
    };
    request->onComplete = [&](WebRequest& r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(r.isDone());
        ++completions;
    };
    // Whatever the worker has done, nothing is visible before the main thread polls.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->downloadProgress(), 0.f);

    PollUntilDone(client_, *request);
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->text(), content);
    EXPECT_EQ(request->data().size(), content.size());
    EXPECT_EQ(request->downloadProgress(), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client_.pendingCount(), 0u);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    client_.Poll(0.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, MissingFileAndUnknownSchemeFailWithoutBody) {
    auto missing = client_.Get("file://" + (dir_ / "none.json").string());
    auto odd = client_.Get("ftp://127.0.0.1/x");
    PollUntilDone(client_, *missing);
    PollUntilDone(client_, *odd);
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_EQ(odd->result(), WebResult::ConnectionError);
    EXPECT_TRUE(missing->text().empty());
    EXPECT_FALSE(missing->error().empty());
}

TEST_F(WebRequestTest, TimeOutCountsFrameTimeNotRealTime) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto job = [release](WebJobContext& context) {
        while (!*release && !context.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        WebResponse r;
        r.result = WebResult::Success;
        r.body = "late";
        return r;
    };
    auto request = client_.Submit("job://slow", job, 2.f);
    // Real time passes, but frames of no time do not bring the time-out closer.
    for (int i = 0; i < 20; ++i) {
        client_.Poll(0.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(request->isDone());
    client_.Poll(1.5f);
    EXPECT_FALSE(request->isDone());
    client_.Poll(0.5f);
    EXPECT_EQ(request->result(), WebResult::TimedOut);
    EXPECT_TRUE(request->text().empty());
    *release = true;
}

TEST_F(WebRequestTest, TransferThatFinishedWinsOverTimeOutInTheSameFrame) {
    auto request = client_.Submit(
        "job://quick",
        [](WebJobContext&) {
            WebResponse r;
            r.result = WebResult::Success;
            r.body = "ok";
            return r;
        },
        1.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client_.Poll(5.f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::Success);
}

TEST_F(WebRequestTest, AbortStopsTheWorkerAndCallbacksMayStartNewRequests) {
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    auto request = client_.Submit("job://endless", [started, sawCancel](WebJobContext& context) {
        *started = true;
        while (!context.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *sawCancel = true;
        return WebResponse{};
    });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!*started && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::shared_ptr<WebRequest> follow;
    request->onComplete = [&](WebRequest&) { follow = client_.Get("file://" + Write("b.txt", "b").string()); };
    request->Abort();
    client_.Poll(0.f);
    EXPECT_EQ(request->result(), WebResult::Aborted);
    ASSERT_TRUE(follow);
    PollUntilDone(client_, *follow);
    EXPECT_EQ(follow->text(), "b");
    while (!*sawCancel && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(*sawCancel);
}

TEST_F(WebRequestTest, FailedJobsDropPartialBodies) {
    auto request = client_.Submit("job://broken", [](WebJobContext&) {
        WebResponse r;
        r.result = WebResult::ConnectionError;
        r.body = "half a fi";
        return r;
    });
    PollUntilDone(client_, *request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_TRUE(request->text().empty());
}

}  // namespace
}  // namespace engine
