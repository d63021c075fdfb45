#pragma once
// The store on a real server that speaks the REST shape at the configured base address. Song files are read
// with plain GETs (Get). The account files speak the same shape, each request with the account's session
// token as "Authorization: Bearer <token>" (never in the address):
//   metadata  GET   <base><object>                     answers the object's JSON
//   content   GET   <base><object>?alt=media           answers the bytes
//   upload    POST  <base><object>?uploadType=multipart  a form of two parts, "metadata" (JSON {"metadata":
//                                                      {custom entries}}) and "file" (the bytes); answers the object's JSON
//   update    PATCH <base><object>                     JSON {"metadata": {entries to set}}; answers the object's JSON
// The object's JSON holds "name", "bucket", "size", "md5Hash", "updated" (RFC 3339 UTC) and "metadata" (the
// custom entries). 404 is NotFound, 401 and 403 are Denied, anything else Failed.
// Unlike the embedded store, answers and progress come through Poll, on the thread that polls (the main
// thread); the transfers run on the web workers. An object outside the account's folder, an account without a
// token, or a base address that may not carry a token are refused before any request is made.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudStorage.h"
#include "platform/cloud/CloudStorageUrls.h"

namespace platform::cloud {

class HttpCloudStorage : public CloudStorage {
public:
    struct Options {
        // The account's session token, asked for on the calling thread at each request; none refuses it.
        std::function<std::optional<std::string>(const std::string& account)> credentials;
        // Tokens travel over plain http only to this machine (loopback) unless this is set; https always.
        bool allowPlainHttp = false;
    };

    // The account store that a settings file names: {"serviceAddress": "https://host:port", "bucket": "name",
    // "allowPlainHttp": false}; none when the file is missing or unreadable (logged).
    static std::shared_ptr<HttpCloudStorage> FromSettingsFile(const std::filesystem::path& file, Options options);

    explicit HttpCloudStorage(const CloudStorageSettings& settings);
    HttpCloudStorage(const CloudStorageSettings& settings, Options options);
    ~HttpCloudStorage() override;

    std::shared_ptr<engine::WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f,
                                            std::int64_t maxBytes = 0, bool md5OfBody = false) override;
    // The real-time limits of the plain GETs (song files); the defaults are for a real network.
    void SetTransferLimits(const engine::WebTransferLimits& limits) { client_.limits = limits; }
    void Poll(float frameDeltaSeconds) override;
    const std::string& baseUrl() const override { return base_; }

    void GetMetadata(const std::string& objectName, const std::string& account, StoreDone done) override;
    void Upload(const std::string& objectName, std::vector<std::uint8_t> bytes,
                std::map<std::string, std::string> customMetadata, const std::string& account, StoreProgress progress,
                StoreDone done) override;
    void Download(const std::string& objectName, std::int64_t maxBytes, const std::string& account,
                  StoreProgress progress, StoreDone done) override;
    void UpdateMetadata(const std::string& objectName, std::map<std::string, std::string> customMetadata,
                        const std::string& account, StoreDone done) override;

    void SetCredentials(std::function<std::optional<std::string>(const std::string& account)> credentials) {
        options_.credentials = std::move(credentials);
    }
    // Whether the base address may carry a token.
    bool MaySendCredentials() const;
    // Transfers and refusals whose answers Poll has not delivered yet.
    std::size_t pendingCount() const { return client_.pendingCount() + due_.size(); }

    // Reads the object's JSON as the server answers it; none when it is not an object description.
    static std::optional<ObjectMetadata> ParseMetadata(const std::string& json);
    // Seconds since 1970 UTC of an RFC 3339 time ("2026-01-02T03:04:05Z", fractions and offsets allowed).
    static std::optional<std::int64_t> ParseTime(const std::string& text);
    static std::string FormatTime(std::int64_t seconds);

private:
    // The token for the account's request on the object, or the refusal already queued for Poll.
    std::optional<std::string> Admit(const std::string& objectName, const std::string& account, StoreDone& done);
    void Refuse(StoreStatus status, std::string error, StoreDone done);

    std::string bucket_;
    std::string base_;
    Options options_;
    engine::WebClient client_;
    std::vector<std::function<void()>> due_;
};

}  // namespace platform::cloud
