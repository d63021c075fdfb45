/*
 * Answers HTTP requests for stored objects and misbehaves per object as a test has asked. Tests
 * fill the maps from their own thread while the server's handlers read them, so one mutex guards
 * the objects, faults and counters. A request is counted, then delayed, then failed or answered
 * with metadata or content. The lock is given up during a delay and before the body is prepared,
 * so a slow transfer doesn't block the other calls. Bodies sent piece by piece run after the
 * handler has returned and watch an atomic flag to end at shutdown.
 */
#pragma once
// A cloud file store on 127.0.0.1 for tests: serves in-memory objects in the store's REST shape (metadata
// JSON at an object's address, content with "?alt=media") and can delay, fail, cut a transfer short or
// report another MD5 per object. Header-only, so tests of any layer can use it.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "platform/cloud/CloudStorageUrls.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/testing/LoopbackServer.h"

namespace platform::testing {

class FakeCloudServer {
public:
    // A delay combines with the other faults. After it, a status overrides everything else; the
    // hash matters only for metadata. If several content faults are set, the first in this order
    // wins: redirect loop, endless, slow, cut.
    struct Fault {
        double delaySeconds = 0;  // the answer waits this long (or until Release)
        int status = 0;           // non-zero: answer with this status and an error body
        bool cutContent = false;  // content: promise the full size, send half, close
        std::optional<std::string> md5Hash;  // metadata: report this hash
        bool endless = false;                 // content: a body without length that never ends
        double secondsPerByte = 0;            // content: one byte at a time, this far apart
        bool redirectLoop = false;            // content: a redirect to the same address, for ever

        static Fault Delay(double seconds) { Fault f; f.delaySeconds = seconds; return f; }
        static Fault Status(int code) { Fault f; f.status = code; return f; }
        static Fault CutContent() { Fault f; f.cutContent = true; return f; }
        static Fault Md5(std::string hash) { Fault f; f.md5Hash = std::move(hash); return f; }
        static Fault Endless() { Fault f; f.endless = true; return f; }
        static Fault Slow(double secondsPerByte) { Fault f; f.secondsPerByte = secondsPerByte; return f; }
        static Fault RedirectLoop() { Fault f; f.redirectLoop = true; return f; }
    };

    // The route is registered before listening starts, so the first request already finds it.
    explicit FakeCloudServer(std::string bucket = "tuneway-test") : bucket_(std::move(bucket)) {
        // One request per connection, so no idle connection is kept open between requests.
        server_.set_keep_alive_max_count(1);
        // The bucket part can't contain a slash, but the object name may, as it takes the rest of
        // the path.
        server_.Get(R"(/v0/b/([^/]+)/o/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(req, res);
        });
        server_.StartListening();
    }

    // Wakes the waiting handlers before stopping the server. The stop must happen here: the mutex
    // and maps are declared after the server, so they are destroyed before it, while handlers
    // still using them would be running.
    ~FakeCloudServer() {
        {
            // Set under the lock, so a handler about to wait can't miss the change between its
            // check and its sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ending_ = true;
        releasedChanged_.notify_all();
        server_.StopListening();
    }

    // The route holds a pointer to this object, so a copy would leave it pointing at the wrong
    // one.
    FakeCloudServer(const FakeCloudServer&) = delete;
    FakeCloudServer& operator=(const FakeCloudServer&) = delete;

    cloud::CloudStorageSettings Settings() const {
        return {server_.Address(), bucket_};
    }

    void Put(const std::string& objectName, std::string content) {
        std::lock_guard lock(mutex_);
        objects_[objectName] = std::move(content);
    }
    void Remove(const std::string& objectName) {
        std::lock_guard lock(mutex_);
        objects_.erase(objectName);
    }
    void SetFault(const std::string& objectName, Fault fault) {
        std::lock_guard lock(mutex_);
        faults_[objectName] = std::move(fault);
    }
    void ClearFaults() {
        std::lock_guard lock(mutex_);
        faults_.clear();
    }
    // Ends the delays that are waiting now.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            // A counter rather than a flag: a handler that began waiting at 0 wakes when it sees
            // 1, while a later request remembers 1 and waits its full delay.
            ++releases_;
        }
        releasedChanged_.notify_all();
    }

    // Requests seen for an object: metadata and content counted apart.
    int MetadataRequests(const std::string& objectName) const { return Count(metadataCounts_, objectName); }
    int ContentRequests(const std::string& objectName) const { return Count(contentCounts_, objectName); }

private:
    // The map comes in by reference and is read only once the lock is held. A name never requested
    // gives 0.
    int Count(const std::map<std::string, int>& counts, const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        const std::string bucket = req.matches[1];
        const std::string name = req.matches[2];
        const bool media = req.has_param("alt") && req.get_param_value("alt") == "media";
        std::unique_lock lock(mutex_);
        // Counted before the delay and any failure, so refused requests and those still waiting
        // are included.
        ++(media ? contentCounts_ : metadataCounts_)[name];
        // A copy, because SetFault or ClearFaults may change the map while the wait below has the
        // lock released. The fault in force on arrival therefore applies.
        const Fault fault = faults_.count(name) ? faults_[name] : Fault{};
        if (fault.delaySeconds > 0) {
            const int releases = releases_;
            // Ends at the time limit, at a release made after this wait began, or at shutdown.
            releasedChanged_.wait_for(lock, std::chrono::duration<double>(fault.delaySeconds),
                                      [&] { return stopping_ || releases_ != releases; });
        }
        // Looked up only after the delay, so a Put or Remove made meanwhile takes effect and the
        // iterator isn't held across the wait.
        auto object = objects_.find(name);
        if (fault.status != 0 || bucket != bucket_ || object == objects_.end()) {
            // An unknown object or another bucket gives 404 unless a status was scripted.
            const int status = fault.status != 0 ? fault.status : 404;
            res.status = status;
            res.set_content(nlohmann::json{{"error", {{"code", status}, {"message", "fake failure"}}}}.dump(),
                            "application/json");
            return;
        }
        // Copied so that the content can be used after unlocking, whatever Put or Remove does
        // next.
        const std::string content = object->second;
        lock.unlock();
        if (!media) {
            // The size is sent as text. The hash is that of the real content unless a fault
            // replaces it, which makes a correct download look damaged.
            nlohmann::json meta{{"name", name},
                                {"bucket", bucket_},
                                {"size", std::to_string(content.size())},
                                {"md5Hash", fault.md5Hash.value_or(cloud::Md5Base64(content))}};
            res.set_content(meta.dump(), "application/json");
        } else if (fault.redirectLoop) {
            // The target includes the query, so the client comes back to this same branch until it
            // gives up.
            res.set_redirect(req.target);
        } else if (fault.endless) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, '\x42');
                // Stops at shutdown or when the write fails, as it does once the client has gone.
                return !ending_ && sink.write(chunk.data(), chunk.size());
            });
        } else if (fault.secondsPerByte > 0) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this, content, pause = fault.secondsPerByte](size_t offset, httplib::DataSink& sink) {
                    // The pause comes before each byte, and once more before the end of the body.
                    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(pause);
                    // Sleeps in short steps so that shutdown is noticed during a long pause. Steps
                    // of at least 10 ms also round the pause up: 25 ms takes about 30.
                    while (!ending_ && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (ending_) return false;
                    // The offset is the number of bytes already sent: three bytes go out at
                    // offsets 0, 1 and 2, and offset 3 ends the body properly.
                    if (offset >= content.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(content.data() + offset, 1);
                });
        } else if (fault.cutContent) {
            res.set_content_provider(content.size(), "application/octet-stream",
                                     [content](size_t offset, size_t, httplib::DataSink& sink) {
                                         // For 10 bytes, the first call sends 5; the next arrives
                                         // with offset 5 and returns false, which drops the
                                         // connection short of the promised length.
                                         if (offset > 0) return false;
                                         sink.write(content.data(), content.size() / 2);
                                         return true;
                                     });
        } else {
            res.set_content(content, "application/octet-stream");
        }
    }

    std::string bucket_;
    LoopbackServer server_;
    mutable std::mutex mutex_;
    std::condition_variable releasedChanged_;
    int releases_ = 0;
    // Guarded by the mutex and read by delayed requests as part of their wait.
    bool stopping_ = false;
    std::atomic<bool> ending_{false};  // read by content providers without the lock
    std::map<std::string, std::string> objects_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> metadataCounts_;
    std::map<std::string, int> contentCounts_;
};

}  // namespace platform::testing
