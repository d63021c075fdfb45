/*
 * Checks the request client against local files, in-process jobs and a loopback HTTP server that
 * misbehaves on purpose. Workers do the transfers, but the test thread sees a result only after it
 * calls Poll, so the tests start a request, let the worker get to a known point, poll and then
 * check. Jobs passed to Submit share atomic flags with the test, which fixes when a worker may
 * finish or shows that it was cancelled. Two clocks matter: a request's own time-out counts the
 * deltas given to Poll, while the server tests rely on the client's limits, which run without any
 * frame time.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

// Polls like the frame loop until the request is done or a real-time limit passes.
void PollUntilDone(WebClient& client, const WebRequest& request, float frameDelta = 0.f) {
    // When the limit passes, this returns without failing the test, so callers must check the
    // request's result afterwards.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < limit) {
        // With the default delta of 0 the wait adds nothing to a request's own time-out, however
        // long it lasts.
        client.Poll(frameDelta);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps tests with the same seed out of each other's
        // directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("tuneway_web_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::string& content) {
        auto path = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a request can read it. Binary mode keeps the size equal to
        // content.size(), which the cap and digest tests count on.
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
    // The callbacks are set after Get has already started the transfer. That loses no event,
    // because delivery waits for a Poll on this thread.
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
    // Equal neighbours are allowed; only a step backwards fails.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    // One more Poll after the end must not run onComplete a second time.
    client_.Poll(0.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, MissingFileAndUnknownSchemeFailWithoutBody) {
    auto missing = client_.Get("file://" + (dir_ / "none.json").string());
    // A scheme the client does not handle still gives a request, and its failure arrives through
    // Poll like that of the missing file.
    auto odd = client_.Get("ftp://127.0.0.1/x");
    PollUntilDone(client_, *missing);
    PollUntilDone(client_, *odd);
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_EQ(odd->result(), WebResult::ConnectionError);
    EXPECT_TRUE(missing->text().empty());
    EXPECT_FALSE(missing->error().empty());
}

TEST_F(WebRequestTest, TimeOutCountsFrameTimeNotRealTime) {
    // The flag is shared by value with the job because the worker can outlive the test body's
    // locals.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The job ends on release or on cancellation, so a request that timed out does not leave its
    // worker looping.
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
    // 1.5 of the 2 seconds are used, so the request is still pending.
    client_.Poll(1.5f);
    EXPECT_FALSE(request->isDone());
    // 1.5 + 0.5 reaches the limit of 2 exactly, and these floats add without rounding. Reaching
    // the limit is enough; it need not be exceeded.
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
    // Gives the worker time to finish while no Poll has looked at the answer yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The delta of 5 exceeds the time-out of 1, so the answer and the time-out are both due in
    // this one Poll, and the answer must win.
    client_.Poll(5.f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::Success);
}

// The fixed-step loop waits for the clock only until a worker has an answer for it to publish.
TEST_F(WebRequestTest, AWaitForTheClockEndsWhenATransferFinishes) {
    // The count is static, so it belongs to no single client. A waiter reads it first and then
    // sleeps until it differs from that reading or the deadline passes.
    const auto nothing = WebClient::FinishCount();
    WebClient::WaitForFinishUntil(nothing, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    EXPECT_EQ(WebClient::FinishCount(), nothing);  // the clock ended that wait

    auto release = std::make_shared<std::atomic<bool>>(false);
    auto request = client_.Submit("job://held", [release](WebJobContext& context) {
        while (!*release && !context.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        WebResponse r;
        r.result = WebResult::Success;
        r.body = "here";
        return r;
    });
    // This must be read before the job is released. Read later, it could already include the
    // finish, and the wait below would last its full hour.
    const auto seen = WebClient::FinishCount();
    // The delay makes it likely that the main thread is already waiting when the job is let go.
    std::thread releaser([release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        *release = true;
    });
    // An hour of clock: only the finished transfer can end this wait.
    WebClient::WaitForFinishUntil(seen, std::chrono::steady_clock::now() + std::chrono::hours(1));
    releaser.join();
    EXPECT_EQ(WebClient::FinishCount(), seen + 1);
    // The worker's finish moved the count, but the request becomes done only here.
    client_.Poll(0.f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "here");
}

TEST_F(WebRequestTest, AbortStopsTheWorkerAndCallbacksMayStartNewRequests) {
    auto started = std::make_shared<std::atomic<bool>>(false);
    // Set by the job itself after its loop, so it proves that the worker left and not just that
    // the request was marked aborted.
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    auto request = client_.Submit("job://endless", [started, sawCancel](WebJobContext& context) {
        *started = true;
        while (!context.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *sawCancel = true;
        return WebResponse{};
    });
    // Aborting before the job runs could mean that it never starts and never sets sawCancel. The
    // same deadline serves the wait at the end of the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!*started && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::shared_ptr<WebRequest> follow;
    // Runs inside Poll, so the client has to accept a new request while it is delivering another.
    request->onComplete = [&](WebRequest&) { follow = client_.Get("file://" + Write("b.txt", "b").string()); };
    request->Abort();
    // A single Poll reports the abort, whether or not the worker has returned by then.
    client_.Poll(0.f);
    EXPECT_EQ(request->result(), WebResult::Aborted);
    // Stops the test here if the callback did not run, since follow is dereferenced next.
    ASSERT_TRUE(follow);
    PollUntilDone(client_, *follow);
    EXPECT_EQ(follow->text(), "b");
    while (!*sawCancel && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(*sawCancel);
}

TEST_F(WebRequestTest, FailedJobsDropPartialBodies) {
    // The job returns a failure together with some bytes; the request must show the failure and
    // hide the bytes.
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

TEST_F(WebRequestTest, ADigestAskedForIsMadeOfASuccessfulBodyOffTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> onMainThread{false};
    // Uses the body's length as its digest, so the expected values can be read off: "12345" gives
    // "5".
    const BodyDigest size = [&](std::string_view body) {
        onMainThread = std::this_thread::get_id() == mainThread;
        return std::to_string(body.size());
    };
    // A cap of 0 does not refuse every body: this file of 5 bytes succeeds.
    auto file = client_.Get("file://" + Write("a.bin", "12345").string(), 0.f, 0, size);
    auto plain = client_.Get("file://" + Write("b.bin", "123").string());
    auto missing = client_.Get("file://" + (dir_ / "none").string(), 0.f, 0, size);
    // The job brings its own digest, which is kept; the function would have given "3".
    auto known = client_.Submit("job://knows", [](WebJobContext&) {
        WebResponse r;
        r.result = WebResult::Success;
        r.body = "abc";
        r.digest = "known";
        return r;
    }, 0.f, size);
    // A protocol error keeps its body, unlike a connection error, but gets no digest.
    auto refused = client_.Submit("job://refused", [](WebJobContext&) {
        WebResponse r;
        r.result = WebResult::ProtocolError;
        r.body = "not found";
        return r;
    }, 0.f, size);
    for (const auto* r : {file.get(), plain.get(), missing.get(), known.get(), refused.get()}) PollUntilDone(client_, *r);
    EXPECT_EQ(file->digest(), "5");
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(plain->digest(), "");
    EXPECT_EQ(missing->digest(), "");
    EXPECT_EQ(known->digest(), "known");
    EXPECT_EQ(refused->text(), "not found");
    EXPECT_EQ(refused->digest(), "");
}

// Hostile answers on 127.0.0.1: each ends in well under the test's patience, with a result and a text that say
// what stopped it, and never holds more than its cap.
class HostileServerTest : public ::testing::Test {
protected:
    // Routes are registered before the server starts, and the constructor returns only once it is
    // running, so a test's first request finds it listening.
    HostileServerTest() {
        const std::string chunk(64 * 1024, 'x');
        server_.Get("/endless", [chunk](const httplib::Request&, httplib::Response& res) {
            // The provider never marks the body as finished, so the response has no end and no
            // length known in advance. It holds its own copy of chunk because it runs after the
            // handler has returned.
            res.set_chunked_content_provider("application/octet-stream", [chunk](size_t, httplib::DataSink& sink) {
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            // Here the length is known and sent ahead of the body, so the cap can be checked
            // against a header.
            res.set_content(std::string(3 * 1024 * 1024, 'y'), "application/octet-stream");
        });
        // One byte every 0.3 s, for ever.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                // 30 naps of 10 ms make the 0.3 s; napping in slices lets stopping_ end the wait
                // early. The rate is about 3 bytes/s, far below the limit of 200.
                for (int i = 0; i < 30 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return !stopping_ && sink.write("z", 1);
            });
        });
        // Fast enough for the low-speed limit, but it never ends.
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                // 1000 bytes per 20 ms is at most 50000 bytes/s, so the low-speed limit does not
                // apply and the 3 s total has to end it.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return !stopping_ && sink.write(std::string(1000, 't').data(), 1000);
            });
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Binding before the thread starts makes the port known here, so Url can use it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client_.limits = {3.0, 2.0, 200, 1};  // 3 s in all, less than 200 bytes/s for 1 s
    }
    ~HostileServerTest() override {
        // The flag comes first so that running providers give up, then the server stops, and then
        // the thread is joined. Destroying a thread that is still joinable would terminate the
        // program.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
    WebClient client_;
};

TEST_F(HostileServerTest, EveryTransferEndsWithWhatStoppedIt) {
    // A maxBytes of 0 leaves the cap out of the case, and says is a part of the error text, not
    // the whole of it.
    struct Case {
        std::string url;
        std::int64_t maxBytes;
        WebResult result;
        std::string says;
    };
    const std::string closedPort = "http://127.0.0.1:9/none";
    // 1 << 20 is 1048576 bytes. Sixteen chunks of 65536 from the endless route fill that exactly,
    // so the seventeenth goes over it.
    for (const Case& c : std::vector<Case>{
             {Url("/endless"), 1 << 20, WebResult::TooLarge, "larger than the cap of 1 MB"},
             {Url("/announced"), 1 << 20, WebResult::TooLarge, "larger than the cap of 1 MB"},
             {Url("/slow"), 0, WebResult::TimedOut, "too slow"},
             {Url("/trickle"), 0, WebResult::TimedOut, "timed out"},
             {Url("/loop"), 0, WebResult::ConnectionError, "redirect"},
             {closedPort, 0, WebResult::ConnectionError, "127.0.0.1"},
         }) {
        const auto start = std::chrono::steady_clock::now();
        // The time-out is 0 and the polls add no frame time, so what ends these transfers is the
        // cap, the client's limits or the connection itself.
        auto request = client_.Get(c.url, 0.f, c.maxBytes);
        PollUntilDone(client_, *request);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.url << ": the limits did not end it";
        EXPECT_EQ(request->result(), c.result) << c.url << ": " << request->error();
        EXPECT_NE(request->error().find(c.says), std::string::npos) << c.url << ": " << request->error();
        EXPECT_TRUE(request->text().empty()) << c.url;
    }
}

TEST_F(WebRequestTest, ALocalFileAboveTheCapIsRefused) {
    const std::string path = Write("big.bin", std::string(5000, 'b')).string();
    // 5000 bytes exceed 4096, while the next request sets the cap to exactly 5000 and succeeds:
    // the cap itself is still allowed.
    auto refused = client_.Get("file://" + path, 0.f, 4096);
    auto taken = client_.Get("file://" + path, 0.f, 5000);
    PollUntilDone(client_, *refused);
    PollUntilDone(client_, *taken);
    EXPECT_EQ(refused->result(), WebResult::TooLarge);
    EXPECT_NE(refused->error().find("the cap of 4 KB"), std::string::npos) << refused->error();
    EXPECT_EQ(taken->text().size(), 5000u);
}

}  // namespace
}  // namespace engine
