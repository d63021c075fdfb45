#pragma once
// The embedded store: serves the objects of a folder, named by their paths inside it, in the store's REST
// shape. Metadata ("name", "bucket", "contentType", "size", "md5Hash") is computed from the files. Work runs
// on a worker thread like a real transfer, and results arrive through Poll. Accounts' save files are written
// into the same folder, their update time and custom metadata beside them under ".metadata/".
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/cloud/CloudStorage.h"
#include "platform/cloud/CloudStorageUrls.h"

namespace platform::auth {
class WorkerQueue;
}

namespace platform::cloud {

class DirectoryCloudStorage : public CloudStorage {
public:
    DirectoryCloudStorage(const CloudStorageSettings& settings, std::filesystem::path folder);
    ~DirectoryCloudStorage() override;

    std::shared_ptr<engine::WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f,
                                            std::int64_t maxBytes = 0, bool md5OfBody = false) override;
    void Poll(float frameDeltaSeconds) override { client_.Poll(frameDeltaSeconds); }
    const std::string& baseUrl() const override { return base_; }
    const std::filesystem::path& folder() const { return folder_; }

    // The file that serves a decoded object name; none for a name that is empty, absolute, holds "..",
    // "." or empty segments, a backslash or NUL, or resolves (through links) outside the folder.
    std::optional<std::filesystem::path> ResolveObject(std::string_view objectName) const;

    void GetMetadata(const std::string& objectName, const std::string& account, StoreDone done) override;
    void Upload(const std::string& objectName, std::vector<std::uint8_t> bytes,
                std::map<std::string, std::string> customMetadata, const std::string& account, StoreProgress progress,
                StoreDone done) override;
    void Download(const std::string& objectName, std::int64_t maxBytes, const std::string& account,
                  StoreProgress progress, StoreDone done) override;
    void UpdateMetadata(const std::string& objectName, std::map<std::string, std::string> customMetadata,
                        const std::string& account, StoreDone done) override;
    // Seconds since 1970 UTC that stamp the update time of written files (tests put their clock here).
    using Clock = std::function<std::int64_t()>;
    // Blocks until the file operations asked for so far have answered (tests).
    void WaitIdle();
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    static engine::WebResponse Metadata(const std::string& bucket, const std::string& objectName,
                                        const std::filesystem::path& file);

    // The last object whose metadata was asked for, kept read: a download asks for its metadata and then
    // for its content, which is then served without reading and hashing the file again (while it is
    // unchanged). One object at a time, up to kKeptBytes.
    static constexpr std::uintmax_t kKeptBytes = 64u << 20;
    struct KeptObject;
    class LastRead;

private:
    std::string bucket_;
    std::string base_;
    std::filesystem::path folder_;
    engine::WebClient client_;
    Clock clock_;
    std::unique_ptr<auth::WorkerQueue> files_;
    std::shared_ptr<LastRead> lastRead_;

    // Runs the job on the file worker once the account may reach the object; else answers Denied.
    void RunFileJob(const std::string& objectName, const std::string& account, StoreDone done,
                    std::function<StoreAnswer(const std::filesystem::path& file, const std::filesystem::path& meta)> job);
};

}  // namespace platform::cloud
