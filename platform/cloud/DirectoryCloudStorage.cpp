#include "platform/cloud/DirectoryCloudStorage.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "platform/cloud/Md5Hash.h"

namespace platform::cloud {
namespace {

engine::WebResponse ErrorAnswer(long code, std::string_view message) {
    engine::WebResponse r;
    r.result = engine::WebResult::ProtocolError;
    r.responseCode = code;
    r.body = nlohmann::json{{"error", {{"code", code}, {"message", message}}}}.dump();
    r.error = "HTTP/1.1 " + std::to_string(code);
    return r;
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".csv") return "text/csv";
    if (ext == ".ogg") return "audio/ogg";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

bool IsUnderFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    return f != file.end();
}

// Splits "name?query" and tells whether the query asks for the content.
bool WantsMedia(std::string_view query) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        if (query.substr(0, amp) == "alt=media") return true;
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return false;
}

}  // namespace

DirectoryCloudStorage::DirectoryCloudStorage(const CloudStorageSettings& settings, std::filesystem::path folder)
    : bucket_(settings.bucket), base_(settings.BaseUrl()), folder_(std::move(folder)) {}

std::optional<std::filesystem::path> DirectoryCloudStorage::ResolveObject(std::string_view objectName) const {
    if (objectName.empty() || objectName.front() == '/') return std::nullopt;
    if (objectName.find('\\') != std::string_view::npos || objectName.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = objectName;
    for (;;) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(folder_, ec);
    if (ec) return std::nullopt;
    const auto file = std::filesystem::weakly_canonical(root / std::filesystem::path(std::string(objectName)), ec);
    if (ec || !IsUnderFolder(file, root)) return std::nullopt;
    return file;
}

engine::WebResponse DirectoryCloudStorage::Metadata(const std::string& bucket, const std::string& objectName,
                                                    const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const auto md5 = ec ? std::nullopt : Md5Base64OfFile(file);
    if (!md5) return ErrorAnswer(404, "Not Found.");
    engine::WebResponse r;
    r.result = engine::WebResult::Success;
    r.responseCode = 200;
    r.body = nlohmann::json{{"name", objectName},
                            {"bucket", bucket},
                            {"contentType", ContentType(file)},
                            {"size", std::to_string(size)},
                            {"md5Hash", *md5}}
                 .dump(2);
    return r;
}

std::shared_ptr<engine::WebRequest> DirectoryCloudStorage::Get(const std::string& url, float timeoutSeconds) {
    if (!url.starts_with(base_)) return client_.Get(url, timeoutSeconds);

    const std::string_view tail = std::string_view(url).substr(base_.size());
    const auto question = tail.find('?');
    const bool media = question != std::string_view::npos && WantsMedia(tail.substr(question + 1));
    const auto name = engine::UnescapeURL(tail.substr(0, question));
    const auto file = name ? ResolveObject(*name) : std::nullopt;
    if (!file) {
        engine::Log::Error("[CloudStorage] Refused object name: " + engine::EscapeURL(name.value_or(std::string(tail))));
        return client_.Submit(url, [](engine::WebJobContext&) { return ErrorAnswer(400, "Invalid object name."); },
                              timeoutSeconds);
    }
    return client_.Submit(
        url,
        [bucket = bucket_, objectName = *name, path = *file, media](engine::WebJobContext& context) {
            if (!std::filesystem::is_regular_file(path)) return ErrorAnswer(404, "Not Found.");
            if (!media) return Metadata(bucket, objectName, path);
            return engine::WebClient::Fetch("file://" + path.string(), context);
        },
        timeoutSeconds);
}

}  // namespace platform::cloud
