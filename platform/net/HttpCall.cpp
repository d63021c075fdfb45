/*
 * Runs one blocking HTTP exchange on libcurl and decides which URLs may be given a secret. Perform
 * sets up a curl handle and shares one Transfer on its stack with the header, data and progress
 * callbacks, which curl runs on the same thread inside curl_easy_perform, so Transfer needs no
 * lock. A callback stops the exchange through its return value, and Perform afterwards turns the
 * size flag, curl's code and the HTTP status into one outcome. Perform does not consult the URL
 * helpers itself: a caller with credentials in its headers has to ask MaySendSecretTo first.
 */
#include "platform/net/HttpCall.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform::net {
namespace {

// State shared by the callbacks of one exchange. The context and the handle are borrowed and must
// outlive the transfer; the announced length is atomic so that another thread can read it while
// the transfer runs.
struct Transfer {
    engine::WebJobContext* context;
    CURL* curl;
    std::int64_t maxBytes;
    std::shared_ptr<std::atomic<std::int64_t>> announced;
    std::string body;
    bool tooLarge = false;
};

// The cap is for the content asked for; an error answer is read whole (it is small and says why).
bool Capped(const Transfer& t) {
    // A negative limit means no cap, whatever the status.
    if (t.maxBytes < 0) return false;
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    return status < 400;
}

// Curl passes one header line per call. Returning a count other than the one received makes curl
// stop with a write error, which is how an answer that announces too many bytes is refused.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The blank line that ends a header block: the announced length is known before the body.
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        // Stays negative when the server sent no Content-Length; the announced value is then left
        // alone and OnData enforces the cap.
        curl_off_t length = -1;
        if (curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
            if (t->announced) t->announced->store(length);
            if (Capped(*t) && length > t->maxBytes) {
                t->tooLarge = true;
                return 0;  // stops the transfer before the body
            }
        }
    }
    return n;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the cap: with a cap of 10 and 8 bytes
    // held, 2 more fit, while 3 more would make 11 and end the transfer.
    if (Capped(*t) && static_cast<std::int64_t>(t->body.size() + n) > t->maxBytes) {
        t->tooLarge = true;
        t->body.clear();
        return 0;
    }
    // Of an error answer only its start is kept.
    constexpr std::size_t kErrorBodyBytes = 64 * 1024;
    // Reached with a cap set and a status of 400 or above. Without a cap, an error answer is kept
    // whole by the append below.
    if (t->maxBytes >= 0 && !Capped(*t)) {
        if (t->body.size() < kErrorBodyBytes) t->body.append(data, std::min(n, kErrorBodyBytes - t->body.size()));
        // Reports every byte as taken even when some were dropped; a smaller count would make curl
        // fail and the HTTP status would be lost.
        return n;
    }
    t->body.append(data, n);
    return n;
}

// Curl calls this regularly during the transfer, so it is also where a cancelled job gets noticed:
// a nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(user);
    if (t->context->IsCancelled()) return 1;
    // The upload comes first: 512 of 2048 bytes sent reports 0.25. Once all is sent, the value
    // starts again with the download's share, or stays at 1 while the download's size is unknown.
    if (ulTotal > 0 && ulNow < ulTotal) {
        t->context->ReportProgress(static_cast<float>(ulNow) / static_cast<float>(ulTotal));
    } else if (dlTotal > 0) {
        t->context->ReportProgress(static_cast<float>(dlNow) / static_cast<float>(dlTotal));
    } else if (ulTotal > 0) {
        t->context->ReportProgress(1.f);
    }
    return 0;
}

engine::WebResponse Failure(engine::WebResult result, std::string error) {
    engine::WebResponse r;
    r.result = result;
    r.error = std::move(error);
    return r;
}

}  // namespace

HttpOutcome Perform(const HttpCall& call, engine::WebJobContext& context,
                    std::shared_ptr<std::atomic<std::int64_t>> announced) {
    // Curl's global setup must happen once before any handle is used; call_once makes workers that
    // start together wait for it.
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpOutcome outcome;
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.response = Failure(engine::WebResult::ConnectionError, "Cannot start a transfer");
        return outcome;
    }
    Transfer transfer{&context, curl, call.maxResponseBytes, std::move(announced), {}};
    curl_slist* headers = nullptr;
    for (const auto& h : call.headers) headers = curl_slist_append(headers, h.c_str());
    // No "100 continue" round: the body goes at once.
    headers = curl_slist_append(headers, "Expect:");
    curl_mime* mime = nullptr;

    curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
    // Any other scheme makes the transfer fail, for the first URL and for redirects alike.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, call.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for timeouts, which do not work well in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stalls for a minute is given up on, and no exchange (a save's upload included) takes
    // more than five.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    // A form wins over the body, even with the method GET. MIMEPOST makes the request a POST, so
    // another method only replaces the word in the request line.
    if (!call.form.empty()) {
        mime = curl_mime_init(curl);
        for (const auto& part : call.form) {
            curl_mimepart* p = curl_mime_addpart(mime);
            curl_mime_name(p, part.name.c_str());
            // The length is passed along, so a part may contain zero bytes; curl makes its own
            // copy of the data.
            curl_mime_data(p, part.data.data(), part.data.size());
            if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
            if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        if (call.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
    } else if (call.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // The explicit size lets the body hold zero bytes. POSTFIELDS does not copy, so the call's
        // body must stay unchanged until curl_easy_perform returns.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.data());
        if (call.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must be read before the handle is cleaned up. The header list and the form are also freed
    // only now, since curl uses them during the transfer.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    outcome.tooLarge = transfer.tooLarge;
    // Tested before curl's code, because a refusal by size ends as a plain write error and would
    // otherwise be reported as one.
    if (transfer.tooLarge) {
        outcome.response = Failure(engine::WebResult::ConnectionError, "The answer is larger than allowed");
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        outcome.response = Failure(engine::WebResult::Aborted, "Request aborted");
    } else if (code != CURLE_OK) {
        outcome.response = Failure(engine::WebResult::ConnectionError, curl_easy_strerror(code));
    } else {
        outcome.response.responseCode = status;
        outcome.response.body = std::move(transfer.body);
        // Curl counts a 404 as a completed transfer, so error statuses are sorted out here; the
        // body is kept, since it may explain the error.
        if (status >= 400) {
            outcome.response.result = engine::WebResult::ProtocolError;
            outcome.response.error = "HTTP/1.1 " + std::to_string(status);
        } else {
            outcome.response.result = engine::WebResult::Success;
        }
    }
    return outcome;
}

std::string HostOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return "";
    std::string host;
    char* text = nullptr;
    // Without a scheme the parser refuses the text, so "example.com/x" gives an empty host.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &text, 0) == CURLUE_OK && text) {
        host = text;
        curl_free(text);
    }
    curl_url_cleanup(parsed);
    // Curl returns an IPv6 host with its brackets: "[::1]" becomes "::1", the form IsLoopbackHost
    // compares with.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

// Expects the form HostOf returns, since "LOCALHOST" would not match. Names that merely begin like
// a loopback address fail: in "127.0.0.1.example.com" the fifth part is not a number.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.a.b.c with decimal parts only.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t start = 0;
    // The bound includes the end of the text, so a trailing dot yields one last empty part and
    // "127.0.0." is refused.
    while (start <= host.size()) {
        const auto dot = host.find('.', start);
        const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The limit of three digits is tested before std::stoi, which therefore cannot overflow.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool MaySendSecretTo(const std::string& url, bool allowPlainHttp) {
    std::string scheme;
    for (char c : url.substr(0, url.find("://"))) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string host = HostOf(url);
    if (host.empty() || url.find("://") == std::string::npos) return false;
    if (scheme == "https") return true;
    if (scheme == "http") return allowPlainHttp || IsLoopbackHost(host);
    return false;
}

}  // namespace platform::net
