#pragma once
// Web requests: transfers run on worker threads (libcurl for http and https, plain file reads for file://),
// and the main thread sees their progress and result only when it calls WebClient::Poll, once per frame.
// A request's time-out counts the frame time handed to Poll, so a paused or slow game never times out early.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,  // no answer, or the transfer broke off before it was whole
    ProtocolError,    // the server answered with a status of 400 or above
    TimedOut,
    Aborted,
    TooLarge,         // the answer passed the request's size cap; the transfer stopped there
};

const char* WebResultName(WebResult result);

// What a transfer produced. On ConnectionError, TimedOut and Aborted the body is always empty, so a partial
// transfer can never be taken for the file.
struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    long responseCode = 0;
    std::string body;
    std::string error;
    // The request's digest of the body (see BodyDigest); a job that already knows it may set it.
    std::string digest;
};

// Made of a successful answer's body on the worker, so a check of a large download doesn't hash it on the
// main thread.
using BodyDigest = std::function<std::string(std::string_view body)>;

// What a transfer over the network may take in real time, whatever the frame time does: a total time, a
// time to connect, and a low-speed limit (ended when fewer than lowSpeedBytesPerSecond arrive for
// lowSpeedSeconds). 0 turns one off.
struct WebTransferLimits {
    double totalSeconds = 30.0;
    double connectSeconds = 10.0;
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 15;
};

// Bytes as a person reads them ("64 MB", "512 KB", "12 bytes").
std::string DescribeBytes(std::int64_t bytes);

namespace detail {
struct WebTransferState;  // shared by the worker and the main thread's request
}

// The worker's view of one request.
class WebJobContext {
public:
    void ReportProgress(float progress);
    bool IsCancelled() const;

private:
    friend class WebClient;
    explicit WebJobContext(detail::WebTransferState& shared) : shared_(shared) {}
    detail::WebTransferState& shared_;
};

// One request as the main thread sees it. Its state changes only inside WebClient::Poll.
class WebRequest {
public:
    const std::string& url() const { return url_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    bool succeeded() const { return result_ == WebResult::Success; }
    long responseCode() const { return responseCode_; }
    float downloadProgress() const { return progress_; }
    float timeoutSeconds() const { return timeout_; }
    const std::string& text() const { return body_; }
    std::span<const std::byte> data() const { return std::as_bytes(std::span(body_.data(), body_.size())); }
    const std::string& error() const { return error_; }
    // The digest asked for of a successful answer's body; empty otherwise.
    const std::string& digest() const { return digest_; }

    // Ends the request as Aborted at the next Poll; the worker stops as soon as it notices.
    void Abort();

    // Called from Poll on the main thread: progress when it changed, completion once.
    std::function<void(float)> onProgress;
    std::function<void(WebRequest&)> onComplete;

private:
    friend class WebClient;
    WebRequest() = default;

    std::string url_;
    float timeout_ = 0.f;
    float elapsed_ = 0.f;
    bool abortRequested_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    float progress_ = 0.f;
    std::string body_;
    std::string error_;
    std::string digest_;
    std::shared_ptr<detail::WebTransferState> shared_;
};

// Everything but the jobs themselves runs on the main thread: Get, Submit, Poll and the requests' accessors.
class WebClient {
public:
    using Job = std::function<WebResponse(WebJobContext&)>;

    explicit WebClient(int workerCount = 4);
    // Cancels every transfer and waits for the workers.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // GET of an http, https or file:// URL. A time-out of 0 means none (the real-time limits still hold). An
    // answer above maxBytes (0: no cap) ends as TooLarge.
    std::shared_ptr<WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f, std::int64_t maxBytes = 0,
                                    BodyDigest digest = {});
    // Runs a job of our own on a worker and treats it as a request for url (local stand-ins of servers).
    std::shared_ptr<WebRequest> Submit(const std::string& url, Job job, float timeoutSeconds = 0.f,
                                       BodyDigest digest = {});

    // Main thread, once per frame: publishes progress and results and runs the callbacks.
    void Poll(float frameDeltaSeconds);
    std::size_t pendingCount() const { return pending_.size(); }
    // Requests of every client still in flight; a headless run with a fixed step keeps frame time honest
    // against the real clock only while this is above 0.
    static int InFlightCount() { return inFlight_; }
    // Requests that workers of any client have finished so far (published or not).
    static std::uint64_t FinishCount();
    // Blocks until a worker finishes another request than the `seen` first ones, or until `until`: a loop
    // that keeps frame time to the clock wakes as soon as there is an answer to publish.
    static void WaitForFinishUntil(std::uint64_t seen, std::chrono::steady_clock::time_point until);

    // The transfer itself, as a worker runs it.
    static WebResponse Fetch(const std::string& url, WebJobContext& context, std::int64_t maxBytes = 0,
                             const WebTransferLimits& limits = {});

    // The real-time limits of this client's transfers (set before the requests they are for).
    WebTransferLimits limits;

private:
    struct QueuedJob {
        std::shared_ptr<detail::WebTransferState> shared;
        Job job;
        BodyDigest digest;
    };

    void WorkerLoop();

    static inline int inFlight_ = 0;  // main thread only, like Submit and Poll
    static inline std::mutex finishMutex_;
    static inline std::condition_variable finished_;
    static inline std::uint64_t finishCount_ = 0;  // under finishMutex_
    std::vector<std::shared_ptr<WebRequest>> pending_;
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<QueuedJob> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
