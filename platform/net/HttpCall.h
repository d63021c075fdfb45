#pragma once
// One HTTP exchange of any method, run by a web worker (engine::WebClient::Submit): custom headers, a body or
// a multipart form, and a cap on the answer's size. The outside services that send (the account store, the
// report endpoint) go through it; plain GETs of song files stay with engine::WebClient::Get.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace platform::net {

struct HttpFormPart {
    std::string name;
    std::string contentType;
    std::string data;
    std::string fileName;  // empty: a plain field
};

struct HttpCall {
    std::string method = "GET";
    std::string url;
    // Whole header lines, "Name: value". They may hold credentials: nothing here is ever logged.
    std::vector<std::string> headers;
    std::string body;
    // Sent as multipart/form-data in place of the body when not empty.
    std::vector<HttpFormPart> form;
    // Above this many bytes the answer is refused: by its announced length before any of it is read, and by
    // what arrives when no length was announced. Negative: no cap.
    std::int64_t maxResponseBytes = -1;
    // Off by default: a redirect could carry the headers to another host.
    bool followRedirects = false;
};

struct HttpOutcome {
    engine::WebResponse response;
    bool tooLarge = false;
};

// Runs on the worker. Progress reports the upload while it runs, then the download. When `announced` is
// given it receives the answer's announced length as soon as the headers are in.
HttpOutcome Perform(const HttpCall& call, engine::WebJobContext& context,
                    std::shared_ptr<std::atomic<std::int64_t>> announced = nullptr);

// The host of an http or https URL, lower-case and without brackets; empty when it has none.
std::string HostOf(const std::string& url);
// "localhost", 127.0.0.0/8 or ::1.
bool IsLoopbackHost(const std::string& host);
// Whether a secret may travel to this URL: https anywhere, plain http only to a loopback host unless
// `allowPlainHttp`; never any other scheme.
bool MaySendSecretTo(const std::string& url, bool allowPlainHttp);

}  // namespace platform::net
