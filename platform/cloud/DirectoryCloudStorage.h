#pragma once
// The embedded store: serves the objects of a folder, named by their paths inside it, in the store's REST
// shape. Metadata ("name", "bucket", "contentType", "size", "md5Hash") is computed from the files. Work runs
// on a worker thread like a real transfer, and results arrive through Poll.
#include <filesystem>
#include <optional>

#include "platform/cloud/CloudStorage.h"
#include "platform/cloud/CloudStorageUrls.h"

namespace platform::cloud {

class DirectoryCloudStorage : public CloudStorage {
public:
    DirectoryCloudStorage(const CloudStorageSettings& settings, std::filesystem::path folder);

    std::shared_ptr<engine::WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f) override;
    void Poll(float frameDeltaSeconds) override { client_.Poll(frameDeltaSeconds); }
    const std::string& baseUrl() const override { return base_; }
    const std::filesystem::path& folder() const { return folder_; }

    // The file that serves a decoded object name; none for a name that is empty, absolute, holds "..",
    // "." or empty segments, a backslash or NUL, or resolves (through links) outside the folder.
    std::optional<std::filesystem::path> ResolveObject(std::string_view objectName) const;

    static engine::WebResponse Metadata(const std::string& bucket, const std::string& objectName,
                                        const std::filesystem::path& file);

private:
    std::string bucket_;
    std::string base_;
    std::filesystem::path folder_;
    engine::WebClient client_;
};

}  // namespace platform::cloud
