#pragma once
// The cloud file store as the song catalogue sees it: GET requests by URL, polled from the main thread.
// Store addresses (under the base URL) reach the backend; any other URL, such as a file:// address of a
// cache file, is fetched as a plain web request.
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace platform::cloud {

class CloudStorage {
public:
    virtual ~CloudStorage() = default;

    // A time-out of 0 means none; otherwise it counts the frame time given to Poll.
    virtual std::shared_ptr<engine::WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f) = 0;
    // Main thread, once per frame: delivers progress and results.
    virtual void Poll(float frameDeltaSeconds) = 0;
    virtual const std::string& baseUrl() const = 0;
};

}  // namespace platform::cloud
