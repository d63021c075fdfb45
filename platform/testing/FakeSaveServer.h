/*
 * Answers GET, POST and PATCH for the objects of one bucket on the server's threads, while the
 * test's thread sets the behaviour and looks at the results. A matching request goes through
 * Handle, which lets Answer decide the response and then logs the request. Answer checks the
 * forced status, the token, the bucket and the folder in that order, then stores, edits, describes
 * or sends the file. One mutex guards what the threads share: the files, the log, the clock and
 * the two switches.
 */
#pragma once
// An account file store on 127.0.0.1 for tests, in the REST shape of HttpCloudStorage: it checks each
// request's bearer token (through the verifier it is given, as a real server asks its account service) and
// that the object lies in that account's own folder, and keeps the files in memory. Header-only.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/CloudStorage.h"
#include "platform/cloud/CloudStorageUrls.h"
#include "platform/cloud/HttpCloudStorage.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/testing/LoopbackServer.h"

namespace platform::testing {

class FakeSaveServer {
public:
    // The account id of a token, none for a token the server does not know.
    using Verifier = std::function<std::optional<std::string>(const std::string& token)>;

    struct File {
        std::string content;
        std::map<std::string, std::string> custom;
        std::int64_t updated = 0;
    };
    struct Seen {
        std::string method;
        std::string target;         // path and query as sent
        std::string authorization;  // the header as sent
        int status = 0;
    };

    explicit FakeSaveServer(Verifier verifier, std::string bucket = "tuneway-saves")
        : verifier_(std::move(verifier)), bucket_(std::move(bucket)) {
        // The first group is the bucket, without slashes; the second takes the rest of the path,
        // slashes included, so an object name with folders matches as a whole.
        const char* pattern = R"(/v0/b/([^/]+)/o/(.+))";
        server_.Get(pattern, [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        server_.Post(pattern, [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        server_.Patch(pattern, [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        // Starts last: the routes are set and the members are constructed before the first request
        // can come in.
        server_.StartListening();
    }
    ~FakeSaveServer() {
        // The handlers use the mutex, the files and the log, which are declared after server_ and
        // so are destroyed before it. Leaving the stop to server_'s own destructor would be too
        // late.
        server_.StopListening();
    }
    FakeSaveServer(const FakeSaveServer&) = delete;
    FakeSaveServer& operator=(const FakeSaveServer&) = delete;

    cloud::CloudStorageSettings Settings() const { return {server_.Address(), bucket_}; }

    // Seconds since 1970 that stamp the files written.
    void SetClock(std::function<std::int64_t()> clock) {
        std::lock_guard lock(mutex_);
        clock_ = std::move(clock);
    }
    // Content sent in chunks, its length not announced.
    void SetChunked(bool chunked) {
        std::lock_guard lock(mutex_);
        chunked_ = chunked;
    }
    // Every answer has this status (0: none forced).
    void ForceStatus(int status) {
        std::lock_guard lock(mutex_);
        forced_ = status;
    }
    // Stores without the token and folder checks, and keeps the file's own time instead of asking
    // the clock. A file of the same name is replaced.
    void Put(const std::string& name, File file) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(file);
    }
    // Gives a copy, so the caller can read it while requests go on changing the store.
    std::optional<File> Find(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = files_.find(name);
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }
    // Only the files go; the request log, the clock and the switches stay as they are.
    void Clear() {
        std::lock_guard lock(mutex_);
        files_.clear();
    }
    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    static void Fail(httplib::Response& res, int status, const std::string& message) {
        res.status = status;
        res.set_content(nlohmann::json{{"error", {{"code", status}, {"message", message}}}}.dump(), "application/json");
    }

    // The caller holds the mutex, since f may refer into files_. Size and hash are worked out from
    // the content each time, so they cannot drift from it; the size is sent as a string.
    nlohmann::json Describe(const std::string& name, const File& f) const {
        nlohmann::json custom = nlohmann::json::object();
        for (const auto& [k, v] : f.custom) custom[k] = v;
        return {{"name", name},
                {"bucket", bucket_},
                {"size", std::to_string(f.content.size())},
                {"md5Hash", cloud::Md5Base64(f.content)},
                {"updated", cloud::HttpCloudStorage::FormatTime(f.updated)},
                {"metadata", custom}};
    }

    // Values that are not strings are dropped. A text that did not parse arrives as a discarded
    // value, which is no object, and so gives an empty map.
    static std::map<std::string, std::string> CustomOf(const nlohmann::json& doc) {
        std::map<std::string, std::string> out;
        if (doc.is_object() && doc.contains("metadata") && doc["metadata"].is_object())
            for (const auto& [k, v] : doc["metadata"].items())
                if (v.is_string()) out[k] = v.get<std::string>();
        return out;
    }

    // The entry is added before the handler returns, and the response goes out after that, so a
    // test that has its answer also finds the request in the log. Answer has given up the mutex by
    // then; it is not recursive.
    void Handle(const httplib::Request& req, httplib::Response& res) {
        Answer(req, res);
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.get_header_value("Authorization"), res.status});
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        const std::string bucket = req.matches[1];
        const std::string name = req.matches[2];
        const std::string auth = req.get_header_value("Authorization");
        std::optional<std::string> account;
        // 7 is the length of "Bearer " with its space: "Bearer abc" asks the verifier about "abc".
        // Other schemes leave the account empty.
        if (auth.starts_with("Bearer ")) account = verifier_(auth.substr(7));
        // Locked only after the verifier has run, so a slow verifier, or one that calls this
        // server, does not hold up or deadlock the store.
        std::unique_lock lock(mutex_);
        // Comes before the other checks, so a forced failure stores and changes nothing.
        if (forced_ != 0) return Fail(res, forced_, "forced failure");
        if (!account) return Fail(res, 401, "Invalid credential.");
        // Tested before the lookup: an object outside the account's folder gives 403 whether it
        // exists or not.
        if (bucket != bucket_ || !cloud::CloudStorage::IsAccountObject(name, *account))
            return Fail(res, 403, "Permission denied.");
        auto it = files_.find(name);
        if (req.method == "POST") {
            if (!req.is_multipart_form_data() || !req.has_file("file") || !req.has_file("metadata"))
                return Fail(res, 400, "A form with metadata and file is expected.");
            const auto meta = nlohmann::json::parse(req.get_file_value("metadata").content, nullptr, false);
            // The clock runs with the mutex held, so it must not call this server's locking
            // methods.
            File f{req.get_file_value("file").content, CustomOf(meta), clock_ ? clock_() : Now()};
            files_[name] = f;
            res.set_content(Describe(name, f).dump(), "application/json");
            return;
        }
        if (it == files_.end()) return Fail(res, 404, "Object does not exist.");
        if (req.method == "PATCH") {
            const auto doc = nlohmann::json::parse(req.body, nullptr, false);
            // Merges: {"a":"1"} patched with {"b":"2"} holds both. Content and time stay as they
            // were.
            for (const auto& [k, v] : CustomOf(doc)) it->second.custom[k] = v;
            res.set_content(Describe(name, it->second).dump(), "application/json");
            return;
        }
        if (!(req.has_param("alt") && req.get_param_value("alt") == "media")) {
            res.set_content(Describe(name, it->second).dump(), "application/json");
            return;
        }
        // Copied because the chunk provider runs after this method has returned and released the
        // mutex.
        const std::string content = it->second.content;
        if (chunked_) {
            res.set_chunked_content_provider("application/octet-stream", [content](size_t offset, httplib::DataSink& sink) {
                // 10000 bytes go out as 4096, 4096 and 1808, and the third call ends the stream.
                // Empty content writes nothing and ends at the first call.
                const size_t n = std::min<size_t>(4096, content.size() - offset);
                if (n > 0) sink.write(content.data() + offset, n);
                if (offset + n >= content.size()) sink.done();
                return true;
            });
        } else {
            res.set_content(content, "application/octet-stream");
        }
    }

    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    Verifier verifier_;
    std::string bucket_;
    LoopbackServer server_;
    // Guards the fields below it, and is mutable so that Find and Requests can lock it. The
    // verifier and the bucket name do not change after construction and are read without it.
    mutable std::mutex mutex_;
    std::function<std::int64_t()> clock_;
    bool chunked_ = false;
    int forced_ = 0;
    std::map<std::string, File> files_;
    std::vector<Seen> seen_;
};

}  // namespace platform::testing
