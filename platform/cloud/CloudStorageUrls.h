#pragma once
// Addresses of the cloud file store's REST interface. An object's address answers with its metadata
// (JSON with "md5Hash" and "size"); the same address with "?alt=media" answers with its content.
// Object names are URL-escaped inside the address, so their folder separator reads "%2F".
#include <string>
#include <string_view>

namespace platform::cloud {

// Where the store lives: the service address and the bucket. The defaults name the embedded store,
// which answers only inside the process (DirectoryCloudStorage); a real server is set here.
struct CloudStorageSettings {
    std::string serviceAddress = "http://127.0.0.1:9199";
    std::string bucket = "tuneway-songs";

    // serviceAddress + "/v0/b/" + bucket + "/o/"
    std::string BaseUrl() const;
};

class CloudStorageUrls {
public:
    static constexpr std::string_view Platform = "Android";
    static constexpr std::string_view DataVersion = "1.0.24";
    static constexpr std::string_view MediaQuery = "?alt=media";

    explicit CloudStorageUrls(std::string baseUrl) : base_(std::move(baseUrl)) {}
    explicit CloudStorageUrls(const CloudStorageSettings& settings) : base_(settings.BaseUrl()) {}

    const std::string& baseUrl() const { return base_; }

    // Catalogue files; the file name goes in as it is.
    std::string GetJsonFileUrl(std::string_view fileName) const;
    // Game sheets by their relative path (metadata address; content needs MediaQuery appended).
    std::string GetSheetFileUrl(std::string_view relativePath) const;
    // Audio and covers by their relative path, already asking for the content.
    std::string GetAudioOrImageFileUrl(std::string_view relativePath) const;

private:
    std::string base_;
};

}  // namespace platform::cloud
