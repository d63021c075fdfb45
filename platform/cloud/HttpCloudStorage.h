#pragma once
// The store on a real server that speaks the REST shape at the configured base address.
#include "platform/cloud/CloudStorage.h"
#include "platform/cloud/CloudStorageUrls.h"

namespace platform::cloud {

class HttpCloudStorage : public CloudStorage {
public:
    explicit HttpCloudStorage(const CloudStorageSettings& settings) : base_(settings.BaseUrl()) {}

    std::shared_ptr<engine::WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f) override {
        return client_.Get(url, timeoutSeconds);
    }
    void Poll(float frameDeltaSeconds) override { client_.Poll(frameDeltaSeconds); }
    const std::string& baseUrl() const override { return base_; }

private:
    std::string base_;
    engine::WebClient client_;
};

}  // namespace platform::cloud
