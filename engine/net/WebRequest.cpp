/*
 * Runs transfers on worker threads and hands their results to the main thread through one shared
 * state per request. Submit puts the request in pending_ for the main thread and its job in queue_
 * for the workers. WorkerLoop runs the job, stores the response and then sets finished; Poll sees
 * that flag, moves the response into the request and runs its callbacks. Cancelling goes the other
 * way: Abort, a time-out in Poll or the destructor sets a flag that the running job has to look
 * at. Finishes are also counted across clients, so that a loop can sleep until one happens.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string_view>

namespace engine {

// Progress, finished and the response go from worker to main thread, cancelled goes back. The
// response has no lock of its own: it belongs to the worker until finished is set and to Poll
// afterwards.
struct detail::WebTransferState {
    std::atomic<float> progress{0.f};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    WebResponse response;  // written by the worker before finished is set
};

void WebJobContext::ReportProgress(float progress) {
    // Relaxed order is enough, as no other data is read on the strength of this number.
    shared_.progress.store(std::clamp(progress, 0.f, 1.f), std::memory_order_relaxed);
}

bool WebJobContext::IsCancelled() const { return shared_.cancelled.load(std::memory_order_relaxed); }

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::TimedOut: return "TimedOut";
        case WebResult::Aborted: return "Aborted";
        case WebResult::TooLarge: return "TooLarge";
    }
    return "?";
}

// A larger unit is used only when it divides evenly, so the text is always exact: 67108864 gives
// "64 MB", but 1536 stays "1536 bytes".
std::string DescribeBytes(std::int64_t bytes) {
    constexpr std::int64_t kKB = 1024, kMB = 1024 * 1024;
    if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
    if (bytes >= kKB && bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Only leaves flags: result_ stays InProgress until Poll turns abortRequested_ into Aborted. A
// request that is already done keeps its result.
void WebRequest::Abort() {
    if (isDone()) return;
    abortRequested_ = true;
    if (shared_) shared_->cancelled.store(true);
}

namespace {

constexpr std::string_view kFileScheme = "file://";

WebResponse Failure(WebResult result, std::string error) {
    WebResponse r;
    r.result = result;
    r.error = std::move(error);
    return r;
}

std::string TooLargeText(std::int64_t maxBytes) {
    return "The answer is larger than the cap of " + DescribeBytes(maxBytes) + "; the transfer was stopped there";
}

WebResponse ReadLocalFile(const std::string& path, WebJobContext& context, std::int64_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure(WebResult::ConnectionError, "Cannot open file: " + path);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    in.seekg(0, std::ios::beg);
    // Refuses a file known to be too large before reading any of it. The check in the loop covers
    // a file that grows meanwhile.
    if (maxBytes > 0 && size > maxBytes) return Failure(WebResult::TooLarge, TooLargeText(maxBytes));
    WebResponse r;
    r.body.reserve(size > 0 ? static_cast<std::size_t>(size) : 0);
    char chunk[64 * 1024];
    while (in) {
        if (context.IsCancelled()) return Failure(WebResult::Aborted, "Request aborted");
        in.read(chunk, sizeof chunk);
        // The last read is usually short and sets the fail state, yet its bytes count: a 150 KB
        // file arrives as 64, 64 and 22 KB. So gcount is appended before the loop tests the stream
        // again.
        r.body.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (maxBytes > 0 && static_cast<std::int64_t>(r.body.size()) > maxBytes)
            return Failure(WebResult::TooLarge, TooLargeText(maxBytes));
        if (size > 0) context.ReportProgress(static_cast<float>(r.body.size()) / static_cast<float>(size));
    }
    // Reaching the end also sets failbit, so only bad() tells a read error from a normal finish.
    if (in.bad()) return Failure(WebResult::ConnectionError, "Cannot read file: " + path);
    r.result = WebResult::Success;
    // A file gets the status of a good HTTP answer, so code that looks at responseCode can treat
    // both alike.
    r.responseCode = 200;
    return r;
}

struct CurlTransfer {
    WebJobContext* context;
    std::string body;
    std::int64_t maxBytes = 0;
    bool tooLarge = false;
};

// curl calls this for each piece of the body and takes any count other than the one it offered as
// an error. With a cap of 100 and 60 bytes held, a piece of 50 is refused whole. The tooLarge flag
// then tells CurlGet why, since curl itself reports just a write error.
size_t OnCurlData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    // An answer without a length (or lying about it) stops at the cap: returning less ends the transfer.
    if (t->maxBytes > 0 && static_cast<std::int64_t>(t->body.size() + size * count) > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, size * count);
    return size * count;
}

// curl also calls this while no data arrives, so a stalled transfer can still be cancelled.
int OnCurlProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<CurlTransfer*>(user);
    if (t->context->IsCancelled()) return 1;  // makes curl stop with CURLE_ABORTED_BY_CALLBACK
    // The total is 0 while the length is unknown; progress then stays where it was.
    if (total > 0) t->context->ReportProgress(static_cast<float>(now) / static_cast<float>(total));
    return 0;
}

WebResponse CurlGet(const std::string& url, WebJobContext& context, std::int64_t maxBytes,
                    const WebTransferLimits& limits) {
    static std::once_flag initOnce;
    // Several workers may get here at once; call_once makes the others wait until the global
    // set-up is done.
    std::call_once(initOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl) return Failure(WebResult::ConnectionError, "Cannot start a transfer");
    CurlTransfer transfer{&context, {}, maxBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    // curl writes into this buffer during the transfer, so it must live as long as the handle. It
    // starts zeroed, and an empty text later means that curl left no message.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its time-outs, which isn't safe in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnCurlData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Lets curl stop early when the announced length is above the cap; OnCurlData handles the
    // rest.
    if (maxBytes > 0) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    // These limits run on the real clock and are independent of the time-out that Poll counts.
    // curl takes milliseconds: 30.0 seconds become 30000.
    if (limits.totalSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalSeconds * 1000.0));
    if (limits.connectSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000.0));
    if (limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which frees the handle. Status stays 0 if no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (code == CURLE_ABORTED_BY_CALLBACK) return Failure(WebResult::Aborted, "Request aborted");
    // Tested before the general error below, or a stop at the cap would be reported as a
    // ConnectionError.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return Failure(WebResult::TooLarge, TooLargeText(maxBytes));
    // curl's error buffer says which limit ended it ("Operation too slow. Less than 1024 bytes/sec ...").
    const std::string why = errorText[0] ? errorText : curl_easy_strerror(code);
    if (code == CURLE_OPERATION_TIMEDOUT) return Failure(WebResult::TimedOut, why);
    if (code != CURLE_OK) return Failure(WebResult::ConnectionError, why);
    WebResponse r;
    r.responseCode = status;
    r.body = std::move(transfer.body);
    // The transfer itself worked, so the body is kept: a server often explains the error there.
    if (status >= 400) {
        r.result = WebResult::ProtocolError;
        r.error = "HTTP/1.1 " + std::to_string(status);
    } else {
        r.result = WebResult::Success;
    }
    return r;
}

}  // namespace

WebResponse WebClient::Fetch(const std::string& url, WebJobContext& context, std::int64_t maxBytes,
                             const WebTransferLimits& limits) {
    if (url.starts_with(kFileScheme)) return ReadLocalFile(url.substr(kFileScheme.size()), context, maxBytes);
    if (url.starts_with("http://") || url.starts_with("https://")) return CurlGet(url, context, maxBytes, limits);
    return Failure(WebResult::ConnectionError, "Unsupported URL: " + url);
}

WebClient::WebClient(int workerCount) {
    // With no worker at all, queued jobs would never run.
    workerCount = std::max(1, workerCount);
    for (int i = 0; i < workerCount; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the lock, so a worker about to wait can't miss it. Jobs still queued are
        // dropped, and onComplete isn't called for requests still pending.
        stopping_ = true;
        for (auto& request : pending_) request->shared_->cancelled.store(true);
        inFlight_ -= static_cast<int>(pending_.size());
    }
    queueReady_.notify_all();
    // A running job must notice its cancelled flag before join returns; until then the workers
    // still use this object's members.
    for (auto& worker : workers_) worker.join();
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, float timeoutSeconds, std::int64_t maxBytes,
                                           BodyDigest digest) {
    return Submit(
        url, [url, maxBytes, limits = limits](WebJobContext& context) { return Fetch(url, context, maxBytes, limits); },
        timeoutSeconds, std::move(digest));
}

std::shared_ptr<WebRequest> WebClient::Submit(const std::string& url, Job job, float timeoutSeconds,
                                              BodyDigest digest) {
    // The constructor is private to WebRequest and its friends, so make_shared can't call it.
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->url_ = url;
    request->timeout_ = timeoutSeconds;
    request->shared_ = std::make_shared<detail::WebTransferState>();
    pending_.push_back(request);
    ++inFlight_;
    {
        std::lock_guard lock(queueMutex_);
        // The worker gets the shared state, not the request. It never touches the request's
        // fields, and the state outlives whichever side lets go first.
        queue_.push_back({request->shared_, std::move(job), std::move(digest)});
    }
    queueReady_.notify_one();
    return request;
}

void WebClient::WorkerLoop() {
    for (;;) {
        QueuedJob next;
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is used, so a stopping client starts no further job.
            if (stopping_) return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        WebJobContext context(*next.shared);
        WebResponse response;
        // A request cancelled while it was still queued never starts its job.
        if (context.IsCancelled()) {
            response = Failure(WebResult::Aborted, "Request aborted");
        } else {
            try {
                response = next.job(context);
            } catch (const std::exception& e) {
                // An exception that left the thread's function would end the whole program.
                response = Failure(WebResult::ConnectionError, e.what());
            }
        }
        // A ProtocolError keeps its body; the other failures lose even what a job had put there.
        if (response.result != WebResult::Success && response.result != WebResult::ProtocolError) {
            response.body.clear();
        }
        if (response.result != WebResult::Success) {
            // A digest that the job set itself is kept only for a success, and then isn't computed
            // again.
            response.digest.clear();
        } else if (next.digest && response.digest.empty()) {
            try {
                response.digest = next.digest(response.body);
            } catch (const std::exception&) {
                response.digest.clear();  // no digest: a check against it fails
            }
        }
        next.shared->response = std::move(response);
        // The release store pairs with the acquire load in Poll: whoever sees true also sees the
        // whole response. The worker must not touch the response after this line.
        next.shared->finished.store(true, std::memory_order_release);
        {
            std::lock_guard lock(finishMutex_);
            // Counted after finished is set, so a loop woken by the count finds the answer at its
            // next Poll.
            ++finishCount_;
        }
        finished_.notify_all();
    }
}

std::uint64_t WebClient::FinishCount() {
    std::lock_guard lock(finishMutex_);
    return finishCount_;
}

void WebClient::WaitForFinishUntil(std::uint64_t seen, std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(finishMutex_);
    // Compares with the count the caller took earlier through FinishCount. If it was 7 and a
    // worker has finished since, this returns at once, so no finish is lost between the two calls.
    finished_.wait_until(lock, until, [seen] { return finishCount_ != seen; });
}

void WebClient::Poll(float frameDeltaSeconds) {
    std::vector<std::shared_ptr<WebRequest>> progressed;
    std::vector<std::shared_ptr<WebRequest>> completed;
    std::erase_if(pending_, [&](const std::shared_ptr<WebRequest>& request) {
        auto& r = *request;
        auto& shared = *r.shared_;
        // Abort comes first: it wins even over an answer that has already arrived, which is then
        // ignored.
        if (r.abortRequested_) {
            r.result_ = WebResult::Aborted;
            r.error_ = "Request aborted";
        } else if (shared.finished.load(std::memory_order_acquire)) {
            // A transfer that finished before this frame wins over a time-out counted in this frame.
            WebResponse& response = shared.response;
            r.result_ = response.result;
            r.responseCode_ = response.responseCode;
            r.body_ = std::move(response.body);
            r.error_ = std::move(response.error);
            r.digest_ = std::move(response.digest);
            if (r.result_ == WebResult::Success) r.progress_ = 1.f;
        } else {
            const float progress = shared.progress.load(std::memory_order_relaxed);
            if (progress != r.progress_) {
                r.progress_ = progress;
                progressed.push_back(request);
            }
            // Time spent waiting in the queue counts too. With a time-out of 1 and frames of 0.25,
            // the fourth Poll ends the request.
            r.elapsed_ += frameDeltaSeconds;
            if (r.timeout_ <= 0.f || r.elapsed_ < r.timeout_) return false;
            // The request is over for the main thread now; the worker may run on until it sees the
            // flag, and its late response is never read.
            shared.cancelled.store(true);
            r.result_ = WebResult::TimedOut;
            r.error_ = "Request timeout";
        }
        completed.push_back(request);
        return true;
    });
    // Lowered before the callbacks, so they see a count without the requests just completed.
    inFlight_ -= static_cast<int>(completed.size());
    // Callbacks run after the sweep, so they may start new requests.
    for (auto& request : progressed) {
        if (request->onProgress) request->onProgress(request->progress_);
    }
    for (auto& request : completed) {
        // The list holds a reference of its own, so the request stays alive during its callback
        // even if the caller has dropped it.
        if (request->onComplete) request->onComplete(*request);
    }
}

}  // namespace engine
