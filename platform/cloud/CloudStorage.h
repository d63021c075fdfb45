#pragma once
// The cloud file store as the song catalogue sees it: GET requests by URL, polled from the main thread.
// Store addresses (under the base URL) reach the backend; any other URL, such as a file:// address of a
// cache file, is fetched as a plain web request.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace platform::cloud {

// What the store knows of a file.
struct ObjectMetadata {
    std::string name;
    std::string bucket;
    std::int64_t size = 0;
    std::string md5Hash;
    // When the file was last written: whole seconds since 1970-01-01 00:00 UTC.
    std::int64_t updated = 0;
    std::map<std::string, std::string> customMetadata;
};

// "Not found" stays apart from the other failures: only it means that the file is not there.
enum class StoreStatus { Ok, NotFound, Denied, TooLarge, Failed };
const char* StoreStatusName(StoreStatus status);

struct StoreAnswer {
    StoreStatus status = StoreStatus::Failed;
    std::string error;
    std::optional<ObjectMetadata> metadata;  // with Ok, except for downloads
    std::vector<std::uint8_t> bytes;         // downloads
};

// The file operations of the cloud save. Each names the signed-in account making it; a store lets an account
// reach only the files under "save_datas/" + its id + "/". Answers and progress (bytes so far, total) come
// on a worker thread.
using StoreDone = std::function<void(StoreAnswer)>;
using StoreProgress = std::function<void(std::int64_t transferred, std::int64_t total)>;

class CloudStorage {
public:
    virtual ~CloudStorage() = default;

    // A time-out of 0 means none; otherwise it counts the frame time given to Poll. An answer above maxBytes
    // (0: no cap) ends as engine::WebResult::TooLarge. With md5OfBody a successful answer comes with the
    // Base64 MD5 of its body in the request's digest(), made off the main thread.
    virtual std::shared_ptr<engine::WebRequest> Get(const std::string& url, float timeoutSeconds = 0.f,
                                                    std::int64_t maxBytes = 0, bool md5OfBody = false) = 0;
    // Main thread, once per frame: delivers progress and results.
    virtual void Poll(float frameDeltaSeconds) = 0;
    virtual const std::string& baseUrl() const = 0;

    // A store that keeps no files of accounts answers every one of these with Failed.
    virtual void GetMetadata(const std::string& objectName, const std::string& account, StoreDone done);
    // Writes the file whole; the custom metadata given (none: no entries) goes with it.
    virtual void Upload(const std::string& objectName, std::vector<std::uint8_t> bytes,
                        std::map<std::string, std::string> customMetadata, const std::string& account,
                        StoreProgress progress, StoreDone done);
    // TooLarge for a file above maxBytes, whose bytes are not read.
    virtual void Download(const std::string& objectName, std::int64_t maxBytes, const std::string& account,
                          StoreProgress progress, StoreDone done);
    // Sets these custom entries, keeping the others.
    virtual void UpdateMetadata(const std::string& objectName, std::map<std::string, std::string> customMetadata,
                                const std::string& account, StoreDone done);

    // The folder of an account's files, or none for an id that may not name a folder: ids are 1 to 128
    // characters of A-Z, a-z, 0-9, '_' and '-'.
    static std::optional<std::string> AccountFolder(const std::string& account);
    // Whether the account may reach the object.
    static bool IsAccountObject(const std::string& objectName, const std::string& account);
};

}  // namespace platform::cloud
