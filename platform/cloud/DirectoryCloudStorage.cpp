/*
 * Answers the store's calls from files in a local folder, along two paths. Get turns a REST-shaped
 * address into a file name and submits a job to the web client, whose answer looks like a
 * server's; a metadata request leaves the bytes it read in a shared one-object slot, from which
 * the content request that follows is served. The account operations go through RunFileJob, which
 * checks the account and resolves the paths of the object and its side file before a queued job
 * touches the disk. Both paths depend on ResolveObject to keep names inside the folder. Jobs hold
 * copies of what they need, so they don't reach back into the storage object.
 */
#include "platform/cloud/DirectoryCloudStorage.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "platform/auth/WorkerQueue.h"
#include "platform/cloud/Md5Hash.h"

namespace platform::cloud {
namespace {

// Shapes a local failure like one from the server: a protocol error with a status code and a body
// such as {"error":{"code":404,"message":"Not Found."}}, so callers need no separate handling for
// the embedded store.
engine::WebResponse ErrorAnswer(long code, std::string_view message) {
    engine::WebResponse r;
    r.result = engine::WebResult::ProtocolError;
    r.responseCode = code;
    r.body = nlohmann::json{{"error", {{"code", code}, {"message", message}}}}.dump();
    r.error = "HTTP/1.1 " + std::to_string(code);
    return r;
}

// The comparison is exact and case-sensitive: "a.csv" gives text/csv, while "a.CSV" falls through
// to the general binary type.
std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".csv") return "text/csv";
    if (ext == ".ogg") return "audio/ogg";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

// Compares whole path components instead of text, so "/data/store2/x" is not taken to be under
// "/data/store" although the strings share a prefix. Both paths must already be canonical, since
// links and ".." are not resolved here.
bool IsUnderFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    // Something must remain after the folder's own components, so the folder itself doesn't count
    // as being under it.
    return f != file.end();
}

// Splits "name?query" and tells whether the query asks for the content.
bool WantsMedia(std::string_view query) {
    // Takes the part after '?' and tries one parameter per round. With "a=1&alt=media" the first
    // round compares "a=1" and drops four characters, the second matches. Only the exact text
    // counts, so "alt=media2" does not ask for content.
    while (!query.empty()) {
        const auto amp = query.find('&');
        if (query.substr(0, amp) == "alt=media") return true;
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return false;
}

// Starts an answer without metadata or bytes; the successful paths fill in whichever of the two
// they deliver.
StoreAnswer Answer(StoreStatus status, std::string error) { return {status, std::move(error), std::nullopt, {}}; }

// The update time and custom metadata kept beside a file.
struct SideData {
    // Seconds since 1970 UTC; stays 0 when the side file is an object without an integer
    // "updated".
    std::int64_t updated = 0;
    std::map<std::string, std::string> custom;
};

// None means there is no usable side file, and MetadataOf then falls back to the file's own write
// time. An object with missing fields still counts as side data, with defaults for what it lacks,
// and custom values that aren't strings are dropped.
std::optional<SideData> ReadSideData(const std::filesystem::path& meta) {
    std::ifstream in(meta, std::ios::binary);
    if (!in) return std::nullopt;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // turns into none.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    SideData side;
    if (auto it = doc.find("updated"); it != doc.end() && it->is_number_integer()) side.updated = it->get<std::int64_t>();
    if (auto it = doc.find("customMetadata"); it != doc.end() && it->is_object())
        for (const auto& [k, v] : it->items())
            if (v.is_string()) side.custom[k] = v.get<std::string>();
    return side;
}

// Written beside the target and renamed into place, so a reader sees the old file or the new one.
bool WriteWhole(const std::filesystem::path& file, const std::string& content, std::string& error) {
    // A failure to create the directories isn't reported here; it shows when the temporary file
    // can't be written.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary file sits in the target's own directory, so the rename stays within one file
    // system and can replace the target in one step.
    const std::filesystem::path temp = file.string() + ".part";
    {
        // The inner block closes the stream before the rename, because some platforms refuse to
        // rename a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) {
            error = "cannot write " + file.filename().string();
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the cleanup, because remove reuses ec and would overwrite
        // the reason for the failure.
        error = "cannot write " + file.filename().string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Invalid UTF-8 in a custom value is replaced during the dump; with the default handler the dump
// would throw and the side file would not be written.
bool WriteSideData(const std::filesystem::path& meta, const SideData& side, std::string& error) {
    nlohmann::json custom = nlohmann::json::object();
    for (const auto& [k, v] : side.custom) custom[k] = v;
    return WriteWhole(meta, nlohmann::json{{"updated", side.updated}, {"customMetadata", custom}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), error);
}

// Describes an object as it is on disk now: the size and hash are computed from the file on each
// call, while the update time and custom metadata come from the side file.
StoreAnswer MetadataOf(const std::string& bucket, const std::string& objectName, const std::filesystem::path& file,
                       const std::filesystem::path& meta) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Answer(StoreStatus::NotFound, "Object does not exist.");
    const auto size = std::filesystem::file_size(file, ec);
    // ec still holds the outcome of file_size here, so a file whose size can't be read is not
    // hashed and ends in the same failure as one that can't be hashed.
    const auto md5 = ec ? std::nullopt : Md5Base64OfFile(file);
    if (!md5) return Answer(StoreStatus::Failed, "cannot read " + objectName);
    ObjectMetadata m;
    m.name = objectName;
    m.bucket = bucket;
    m.size = static_cast<std::int64_t>(size);
    m.md5Hash = *md5;
    // The side file's time wins over the file system's, so a stamp from an injected clock
    // survives. Files put into the folder by hand have no side file and use their write time.
    if (auto side = ReadSideData(meta)) {
        m.updated = side->updated;
        m.customMetadata = std::move(side->custom);
    } else {
        const auto written = std::filesystem::last_write_time(file, ec);
        if (!ec) {
            // The file clock's epoch depends on the implementation, so the time is converted to
            // the system clock before its seconds are counted from 1970.
            const auto sys = std::chrono::file_clock::to_sys(written);
            m.updated = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
        }
    }
    StoreAnswer a = Answer(StoreStatus::Ok, "");
    a.metadata = std::move(m);
    return a;
}

}  // namespace

// The path, size and write time identify the state of the file that bytes and md5 were taken from;
// Take compares all three with the disk.
struct DirectoryCloudStorage::KeptObject {
    std::filesystem::path file;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::string bytes;
    std::string md5;
};

// A slot for one object, filled by a metadata job and emptied by a content job. The jobs share it
// through a shared_ptr, and the mutex covers each access to kept_ because they may run on
// different threads.
class DirectoryCloudStorage::LastRead {
public:
    void Keep(KeptObject object) {
        std::lock_guard lock(mutex_);
        // Replaces whatever was kept before, so memory use stays at about one object.
        kept_ = std::move(object);
    }
    // The kept bytes of the file when it is still the one that was read; they are handed over.
    std::optional<KeptObject> Take(const std::filesystem::path& file) {
        // The file is examined before the lock is taken, so a slow disk doesn't hold up other
        // jobs. A file that is gone or can't be examined yields none.
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) return std::nullopt;
        const auto written = std::filesystem::last_write_time(file, ec);
        if (ec) return std::nullopt;
        std::lock_guard lock(mutex_);
        // A mismatch leaves the kept object where it is: a request for another file doesn't
        // discard it.
        if (!kept_ || kept_->file != file || kept_->size != size || kept_->written != written) return std::nullopt;
        // Moving from an optional leaves it engaged with a moved-from value, so the reset is what
        // really empties the slot. A second Take for the same file finds nothing and its caller
        // reads the disk.
        std::optional<KeptObject> taken = std::move(kept_);
        kept_.reset();
        return taken;
    }

private:
    std::mutex mutex_;
    std::optional<KeptObject> kept_;
};

namespace {

// The file read whole with its MD5, or none when it is larger than kept objects may be or can't be read.
std::optional<DirectoryCloudStorage::KeptObject> ReadWhole(const std::filesystem::path& file) {
    // Size and write time are recorded before the content is read, so a later change to the file
    // shows up as a difference when Take compares them.
    DirectoryCloudStorage::KeptObject object;
    object.file = file;
    std::error_code ec;
    object.size = std::filesystem::file_size(file, ec);
    // The limit is 64 << 20, or 67,108,864 bytes; a file of exactly that size is still kept. For a
    // larger one the caller falls back to hashing without holding the bytes.
    if (ec || object.size > DirectoryCloudStorage::kKeptBytes) return std::nullopt;
    object.written = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    object.bytes.resize(static_cast<std::size_t>(object.size));
    in.read(object.bytes.data(), static_cast<std::streamsize>(object.size));
    // Reading exactly size bytes doesn't reach the end-of-file mark, so peek checks that nothing
    // follows. A file that shrank or grew since its size was taken is rejected here; an empty file
    // passes.
    if (!in || in.gcount() != static_cast<std::streamsize>(object.size) || in.peek() != std::ifstream::traits_type::eof())
        return std::nullopt;
    object.md5 = Md5Base64(object.bytes);
    // An empty hash is treated as a failure, so no object is kept or described without its MD5.
    if (object.md5.empty()) return std::nullopt;
    return object;
}

// The size is written as decimal text, the form HttpCloudStorage::ParseMetadata also expects.
// Unlike MetadataOf, this answer carries neither update time nor custom metadata.
engine::WebResponse MetadataAnswer(const std::string& bucket, const std::string& objectName,
                                   const std::filesystem::path& file, std::uintmax_t size, const std::string& md5) {
    engine::WebResponse r;
    r.result = engine::WebResult::Success;
    r.responseCode = 200;
    r.body = nlohmann::json{{"name", objectName},
                            {"bucket", bucket},
                            {"contentType", ContentType(file)},
                            {"size", std::to_string(size)},
                            {"md5Hash", md5}}
                 .dump(2);
    return r;
}

}  // namespace

// The file queue isn't created here; RunFileJob makes it on first use, so a store that only serves
// Get never has one.
DirectoryCloudStorage::DirectoryCloudStorage(const CloudStorageSettings& settings, std::filesystem::path folder)
    : bucket_(settings.bucket),
      base_(settings.BaseUrl()),
      folder_(std::move(folder)),
      lastRead_(std::make_shared<LastRead>()) {}

// Defined here and not in the header, because destroying the unique_ptr to WorkerQueue needs the
// complete type, which the header only declares.
DirectoryCloudStorage::~DirectoryCloudStorage() = default;

void DirectoryCloudStorage::WaitIdle() {
    // Without a queue no file operation was ever asked for, so there is nothing to wait for.
    // Requests made through Get are not covered.
    if (files_) files_->WaitIdle();
}

// The common gate of the four account operations. Access and both paths are settled before the job
// is queued, so a job only ever receives resolved paths. Since files_ is created without a lock,
// calls must not race each other.
void DirectoryCloudStorage::RunFileJob(
    const std::string& objectName, const std::string& account, StoreDone done,
    std::function<StoreAnswer(const std::filesystem::path& file, const std::filesystem::path& meta)> job) {
    if (!files_) files_ = std::make_unique<auth::WorkerQueue>("CloudStorage");
    const bool allowed = IsAccountObject(objectName, account);
    const auto file = allowed ? ResolveObject(objectName) : std::nullopt;
    // For "u1/save.json" the side file is ".metadata/u1/save.json.json". It goes through the same
    // resolution as the object, so a link below ".metadata" can't lead the write out of the folder
    // either.
    const auto meta = allowed ? ResolveObject(".metadata/" + objectName + ".json") : std::nullopt;
    if (!file || !meta) {
        engine::Log::Error("[CloudStorage] An account may reach only its own folder: " + engine::EscapeURL(objectName));
        // A refusal travels through the queue like any other answer, so done isn't called from
        // inside the caller's own request.
        files_->Post([done = std::move(done)] {
            if (done) done(Answer(StoreStatus::Denied, "Permission denied."));
        });
        return;
    }
    files_->Post([file = *file, meta = *meta, job = std::move(job), done = std::move(done)] {
        // Every request gets its answer, even when the work behind it throws.
        StoreAnswer answer;
        // Only the job is covered by the try. done runs after it, so an exception from the
        // callback isn't mistaken for a failed job and answered a second time.
        try {
            answer = job(file, meta);
        } catch (const std::exception& e) {
            answer = Answer(StoreStatus::Failed, e.what());
        }
        if (done) done(std::move(answer));
    });
}

void DirectoryCloudStorage::GetMetadata(const std::string& objectName, const std::string& account, StoreDone done) {
    // The bucket is copied into the job, which therefore needs nothing from this object when it
    // runs.
    RunFileJob(objectName, account, std::move(done),
               [bucket = bucket_, objectName](const std::filesystem::path& file, const std::filesystem::path& meta) {
                   return MetadataOf(bucket, objectName, file, meta);
               });
}

void DirectoryCloudStorage::Upload(const std::string& objectName, std::vector<std::uint8_t> bytes,
                                   std::map<std::string, std::string> customMetadata, const std::string& account,
                                   StoreProgress progress, StoreDone done) {
    // The clock is copied at the time of the call, so a later SetClock doesn't affect uploads
    // already queued.
    Clock clock = clock_;
    RunFileJob(objectName, account, std::move(done),
               [bucket = bucket_, objectName, bytes = std::move(bytes), custom = std::move(customMetadata),
                progress = std::move(progress), clock](const std::filesystem::path& file, const std::filesystem::path& meta) {
                   const auto total = static_cast<std::int64_t>(bytes.size());
                   // Progress is reported from inside the job, and only twice: at 0 and at the
                   // full size once both files are written.
                   if (progress) progress(0, total);
                   std::string error;
                   const std::string content(bytes.begin(), bytes.end());
                   SideData side;
                   // An upload replaces the custom metadata as a whole; keys of an earlier upload
                   // that aren't given again are gone. UpdateMetadata merges instead.
                   side.custom = custom;
                   side.updated = clock ? clock()
                                        : std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
                   // The content goes first, and the || stops there on failure, so the side data
                   // of the old content isn't replaced when the new content couldn't be stored.
                   if (!WriteWhole(file, content, error) || !WriteSideData(meta, side, error))
                       return Answer(StoreStatus::Failed, error);
                   if (progress) progress(total, total);
                   // The answer is read back from disk, so its size and MD5 describe what was
                   // stored and not merely what was handed in.
                   return MetadataOf(bucket, objectName, file, meta);
               });
}

void DirectoryCloudStorage::Download(const std::string& objectName, std::int64_t maxBytes, const std::string& account,
                                     StoreProgress progress, StoreDone done) {
    RunFileJob(objectName, account, std::move(done),
               [objectName, maxBytes, progress = std::move(progress)](const std::filesystem::path& file,
                                                                      const std::filesystem::path&) {
                   std::error_code ec;
                   if (!std::filesystem::is_regular_file(file, ec))
                       return Answer(StoreStatus::NotFound, "Object does not exist.");
                   // On an error file_size returns the largest unsigned value, which the cast
                   // turns into -1; ec is therefore checked before size is used.
                   const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file, ec));
                   if (ec) return Answer(StoreStatus::Failed, "cannot read " + objectName);
                   // Here 0 is a real limit that lets only an empty file through, unlike in Get,
                   // where a maxBytes of 0 means no limit.
                   if (size > maxBytes)
                       return Answer(StoreStatus::TooLarge, "The file is " + std::to_string(size) +
                                                                " bytes, more than the " + std::to_string(maxBytes) +
                                                                " allowed.");
                   if (progress) progress(0, size);
                   std::ifstream in(file, std::ios::binary);
                   std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
                   in.read(reinterpret_cast<char*>(bytes.data()), size);
                   // Catches a file that became shorter after its size was taken; one that grew is
                   // delivered up to the size measured first.
                   if (in.gcount() != size) return Answer(StoreStatus::Failed, "cannot read " + objectName);
                   if (progress) progress(size, size);
                   StoreAnswer a = Answer(StoreStatus::Ok, "");
                   a.bytes = std::move(bytes);
                   return a;
               });
}

void DirectoryCloudStorage::UpdateMetadata(const std::string& objectName, std::map<std::string, std::string> customMetadata,
                                           const std::string& account, StoreDone done) {
    RunFileJob(objectName, account, std::move(done),
               [bucket = bucket_, objectName, custom = std::move(customMetadata)](const std::filesystem::path& file,
                                                                                 const std::filesystem::path& meta) {
                   auto current = MetadataOf(bucket, objectName, file, meta);
                   // Stops before anything is written, so a missing object gets NotFound and no
                   // stray side file.
                   if (current.status != StoreStatus::Ok) return current;
                   // The current update time is carried over, since only the metadata changes. For
                   // an object without a side file this writes its present file time into the new
                   // one.
                   SideData side{current.metadata->updated, current.metadata->customMetadata};
                   // Given keys are added or overwritten and the rest stay: {a:1, b:2} updated
                   // with {b:3, c:4} becomes {a:1, b:3, c:4}.
                   for (const auto& [k, v] : custom) side.custom[k] = v;
                   std::string error;
                   if (!WriteSideData(meta, side, error)) return Answer(StoreStatus::Failed, error);
                   return MetadataOf(bucket, objectName, file, meta);
               });
}

// Checks in two stages: first the text of the name, then the place it leads to once links are
// resolved. The name must already be decoded, because an escaped "%2E%2E" would pass the text
// stage as an ordinary segment.
std::optional<std::filesystem::path> DirectoryCloudStorage::ResolveObject(std::string_view objectName) const {
    if (objectName.empty() || objectName.front() == '/') return std::nullopt;
    // A backslash separates directories on some platforms, and a NUL would end the name early in
    // system calls, so the file opened could differ from the name checked.
    if (objectName.find('\\') != std::string_view::npos || objectName.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = objectName;
    for (;;) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // "a/../b" stops at its second segment. "a//b" and "a/" are refused for their empty ones,
        // so an object can't be reached under several spellings.
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::error_code ec;
    // The folder is resolved too, so that one reached through a link compares equal with the files
    // in it. The weak form accepts parts that don't exist yet, which a first upload needs.
    const auto root = std::filesystem::weakly_canonical(folder_, ec);
    if (ec) return std::nullopt;
    const auto file = std::filesystem::weakly_canonical(root / std::filesystem::path(std::string(objectName)), ec);
    // A link inside the folder that points elsewhere has been followed by now, so its target fails
    // this test although the name looked harmless.
    if (ec || !IsUnderFolder(file, root)) return std::nullopt;
    return file;
}

// The route for objects ReadWhole didn't return, such as those above kKeptBytes: the file is
// hashed, but its bytes are not kept. Any failure to read it is answered as 404.
engine::WebResponse DirectoryCloudStorage::Metadata(const std::string& bucket, const std::string& objectName,
                                                    const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const auto md5 = ec ? std::nullopt : Md5Base64OfFile(file);
    if (!md5) return ErrorAnswer(404, "Not Found.");
    return MetadataAnswer(bucket, objectName, file, size, *md5);
}

std::shared_ptr<engine::WebRequest> DirectoryCloudStorage::Get(const std::string& url, float timeoutSeconds,
                                                               std::int64_t maxBytes, bool md5OfBody) {
    engine::BodyDigest digest;
    if (md5OfBody) digest = [](std::string_view body) { return Md5Base64(body); };
    // Addresses outside this store are passed on unchanged and behave as ordinary web requests.
    if (!url.starts_with(base_)) return client_.Get(url, timeoutSeconds, maxBytes, std::move(digest));

    const std::string_view tail = std::string_view(url).substr(base_.size());
    const auto question = tail.find('?');
    const bool media = question != std::string_view::npos && WantsMedia(tail.substr(question + 1));
    // The query is split off before decoding, so an escaped '?' stays part of the name. Decoding
    // comes before ResolveObject, which has to see "%2E%2E%2F" as "../". A malformed escape gives
    // no name and ends in the refusal below.
    const auto name = engine::UnescapeURL(tail.substr(0, question));
    const auto file = name ? ResolveObject(*name) : std::nullopt;
    if (!file) {
        engine::Log::Error("[CloudStorage] Refused object name: " + engine::EscapeURL(name.value_or(std::string(tail))));
        // The refusal is submitted as a job so that it arrives through Poll, with the same request
        // object and callbacks as any other answer.
        return client_.Submit(url, [](engine::WebJobContext&) { return ErrorAnswer(400, "Invalid object name."); },
                              timeoutSeconds);
    }
    return client_.Submit(
        url,
        [bucket = bucket_, objectName = *name, path = *file, media, maxBytes, md5OfBody,
         lastRead = lastRead_](engine::WebJobContext& context) {
            if (!std::filesystem::is_regular_file(path)) return ErrorAnswer(404, "Not Found.");
            if (!media) {
                // The whole file is read although only its description is asked for; the content
                // request expected next can then skip reading and hashing.
                auto object = ReadWhole(path);
                if (!object) return Metadata(bucket, objectName, path);
                auto answer = MetadataAnswer(bucket, objectName, path, object->size, object->md5);
                // Comes after the answer is built, because the move empties the object whose size
                // and MD5 the answer needs.
                lastRead->Keep(std::move(*object));
                return answer;
            }
            auto kept = lastRead->Take(path);
            // A kept object over the limit isn't served: Fetch reads the file and applies the cap
            // itself. Take has already emptied the slot by then, so those bytes are released.
            if (!kept || (maxBytes > 0 && kept->size > static_cast<std::uintmax_t>(maxBytes)))
                return engine::WebClient::Fetch("file://" + path.string(), context, maxBytes);
            // Nothing is transferred on this path, so the full progress a listener expects has to
            // be reported by hand.
            context.ReportProgress(1.f);
            engine::WebResponse r;
            r.result = engine::WebResult::Success;
            r.responseCode = 200;
            r.body = std::move(kept->bytes);
            // Reuses the MD5 computed for the metadata; it belongs to exactly these bytes, as both
            // come from the same read.
            if (md5OfBody) r.digest = std::move(kept->md5);
            return r;
        },
        timeoutSeconds, std::move(digest));
}

}  // namespace platform::cloud
