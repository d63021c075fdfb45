/*
 * Collects screenshots, builds reports from them and hands these to a platform that writes them to
 * a folder or posts them. UserReporting holds the one client and the frame source; the client
 * keeps the screenshots until CreateUserReport moves them into a report. Creating and sending only
 * queue an action, and Update runs the queue, so nothing is sent unless Update is called
 * regularly. The HTTP platform falls back on a folder platform of its own when a post fails.
 */
#include "platform/userreport/UserReportingClient.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Texture2D.h"
#include "platform/net/HttpCall.h"

namespace platform::userreport {
namespace {

// Three bytes make 24 bits, cut into four 6-bit indexes. Bytes missing at the end count as zero
// and their characters become '=': "Ma" gives the indexes 19, 22 and 4, so "TWE=".
std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                (i + 2 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// The reverse of Base64. For "TWE=" the first two characters give 12 bits, of which the top 8 are
// 'M'; the third brings the rest to 10 bits, giving 'a', and the 2 bits left over are dropped.
std::vector<unsigned char> FromBase64(const std::string& text) {
    std::vector<unsigned char> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        // Padding, line breaks and other foreign characters are skipped, not treated as an error.
        if (v < 0) continue;
        // Old bits run out at the top of the unsigned buffer, which does no harm: at most 12 of
        // its low bits are still unread at any time.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// The frame scaled down to fit the box (never up), each target pixel the mean of the source pixels it covers.
UserReportScreenshot Shrink(int w, int h, const std::vector<std::uint8_t>& rgba, int maxW, int maxH) {
    // The tighter side decides and 1 stops enlarging: 1000x500 in a 250x250 box gives min(1, 0.25,
    // 0.5) = 0.25, so 250x125.
    const float scale = std::min({1.f, static_cast<float>(maxW) / static_cast<float>(w), static_cast<float>(maxH) / static_cast<float>(h)});
    // A very flat or narrow frame would round down to 0: 1000x2 at a scale of 0.1 has a height of
    // 0.2, which becomes 1.
    const int tw = std::max(1, static_cast<int>(static_cast<float>(w) * scale));
    const int th = std::max(1, static_cast<int>(static_cast<float>(h) * scale));
    engine::ui::Texture2D texture(tw, th);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(tw) * th);
    for (int ty = 0; ty < th; ++ty) {
        // Source rows y0 up to but not including y1. With h = 5 and th = 2 the ranges are 0-1 and
        // 2-4, so each row counts once; the max keeps at least one row in a range.
        const int y0 = ty * h / th, y1 = std::max(y0 + 1, (ty + 1) * h / th);
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = tx * w / tw, x1 = std::max(x0 + 1, (tx + 1) * w / tw);
            float sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c];
            // Pixel count times 255, so one division gives both the mean and the 0 to 1 range of a
            // colour.
            const float n = static_cast<float>((y1 - y0) * (x1 - x0)) * 255.f;
            // Texture rows run from the bottom; the frame's from the top.
            pixels[static_cast<std::size_t>(th - 1 - ty) * tw + tx] = {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
        }
    }
    texture.SetPixels(std::move(pixels));
    return {tw, th, Base64(texture.EncodeToPNG())};
}

// An array of objects rather than one object keyed by name keeps the order and any repeated names.
// No values give an empty array, not null.
nlohmann::json Pairs(const std::vector<UserReportNamedValue>& values) {
    auto out = nlohmann::json::array();
    for (const auto& v : values) out.push_back({{"name", v.name}, {"value", v.value}});
    return out;
}

// A file name of the report's folder: letters, digits, '.', '-' and '_' only, never a path.
std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out += ok ? c : '_';
    }
    // "." and ".." pass the character test but mean the folder itself and its parent, so names
    // made of dots alone are replaced as well.
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "attachment";
    return out;
}

// Replaces an existing file. If the open fails, the stream stays in its failed state, the write
// does nothing and the result is false.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

struct State {
    std::unique_ptr<UserReportingClient> client;
    UserReportingClient::FrameSource frameSource;
};
// Built on the first call, so it can be used from other files' static initialisers too.
State& S() {
    static State state;
    return state;
}

}  // namespace

// Describes attachments and images without their bytes, which keeps report.json small and
// readable; the folder platform puts the bytes in files beside it.
nlohmann::json UserReport::ToJson() const {
    auto attachmentList = nlohmann::json::array();
    for (const auto& a : attachments)
        attachmentList.push_back({{"name", a.name}, {"fileName", a.fileName}, {"contentType", a.contentType}});
    auto shots = nlohmann::json::array();
    for (const auto& s : screenshots) shots.push_back({{"width", s.width}, {"height", s.height}});
    return {{"identifier", identifier},
            {"projectIdentifier", projectIdentifier},
            {"summary", summary},
            {"dimensions", Pairs(dimensions)},
            {"fields", Pairs(fields)},
            {"deviceMetadata", Pairs(deviceMetadata)},
            {"attachments", attachmentList},
            {"screenshots", shots},
            {"thumbnail", {{"width", thumbnail.width}, {"height", thumbnail.height}}}};
}

nlohmann::json UserReport::ToJsonWithData() const {
    nlohmann::json out = ToJson();
    auto& list = out["attachments"];
    // ToJson adds one entry per attachment in order, so index i means the same attachment in both
    // lists. The same holds for the screenshots below.
    for (std::size_t i = 0; i < attachments.size() && i < list.size(); ++i)
        list[i]["dataBase64"] = Base64(std::vector<unsigned char>(attachments[i].data.begin(), attachments[i].data.end()));
    auto& shots = out["screenshots"];
    for (std::size_t i = 0; i < screenshots.size() && i < shots.size(); ++i) shots[i]["dataBase64"] = screenshots[i].dataBase64;
    out["thumbnail"]["dataBase64"] = thumbnail.dataBase64;
    return out;
}

std::string FolderUserReportingPlatform::Folder() const {
    return folder_.empty() ? engine::Paths::InData("user_reports") : folder_;
}

void FolderUserReportingPlatform::Post(const std::string& endpoint, const std::string&, const std::string&,
                                       std::function<void(float, float)>, std::function<void(bool, const std::string&)> done) {
    // Kept so that a caller can see what would have been posted. The answer comes within this
    // call, not in a later Update.
    posts.push_back(endpoint);
    engine::Log::Info("[UserReporting] No report server on this device; not posted: " + endpoint);
    if (done) done(false, "");
}

// Does all its work before it returns, and done is called exactly once: an exception from the
// checks or the file system ends as done(false).
void FolderUserReportingPlatform::SendUserReport(const UserReport& report, std::function<void(float, float)> progress,
                                                 std::function<void(bool)> done) {
    namespace fs = std::filesystem;
    bool ok = false;
    try {
        // The id is ours, but it names a folder: only an id of our own form is taken.
        if (report.identifier.empty() || SafeFileName(report.identifier) != report.identifier || report.identifier.find('.') != std::string::npos)
            throw std::runtime_error("bad report id");
        const fs::path root = Folder();
        // A filled folder of this name makes the rename below throw, so a report already stored
        // under the same id is not overwritten.
        const fs::path target = root / report.identifier;
        // Lies beside the target, so the rename stays within one folder. An accepted id has no
        // dot, so this name cannot clash with a report.
        const fs::path temp = root / ("." + report.identifier + ".partial");
        // Clears what an interrupted earlier attempt may have left, so that old files do not end
        // up in this report.
        fs::remove_all(temp);
        fs::create_directories(temp);
        ok = WriteFile(temp / "report.json", report.ToJson().dump(2));
        // Once a write fails, ok ends this loop and skips the later steps, and the partial folder
        // is removed.
        for (std::size_t i = 0; ok && i < report.screenshots.size(); ++i) {
            const auto bytes = FromBase64(report.screenshots[i].dataBase64);
            ok = WriteFile(temp / ("screenshot_" + std::to_string(i) + ".png"), std::string(bytes.begin(), bytes.end()));
        }
        if (ok && !report.thumbnail.dataBase64.empty()) {
            const auto bytes = FromBase64(report.thumbnail.dataBase64);
            ok = WriteFile(temp / "thumbnail.png", std::string(bytes.begin(), bytes.end()));
        }
        if (ok && !report.attachments.empty()) {
            fs::create_directories(temp / "attachments");
            // The file name comes from the report's creator, so it is reduced to a plain name
            // before it is joined to the path.
            for (const auto& a : report.attachments)
                if (ok) ok = WriteFile(temp / "attachments" / SafeFileName(a.fileName), a.data);
        }
        if (ok) {
            // The whole report appears at once, or not at all.
            fs::rename(temp, target);
        } else {
            fs::remove_all(temp);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[UserReporting] The report could not be written: ") + e.what());
        ok = false;
    }
    // Progress is reported once, as complete, and only on success; done follows in either case.
    if (ok && progress) progress(1.f, 1.f);
    if (done) done(ok);
}

namespace {
// scheme://host[:port] of an address.
std::string OriginOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    return url.substr(0, url.find('/', scheme + 3));
}
}  // namespace

HttpUserReportingPlatform::HttpUserReportingPlatform(std::string endpoint, std::string folder)
    : endpoint_(std::move(endpoint)), folder_(std::move(folder)), client_(std::make_unique<engine::WebClient>(1)) {}

// Defined here because the header only forward-declares WebClient, and unique_ptr needs the
// complete type to delete it.
HttpUserReportingPlatform::~HttpUserReportingPlatform() = default;

std::size_t HttpUserReportingPlatform::pendingCount() const { return client_->pendingCount(); }

void HttpUserReportingPlatform::Update() { client_->Poll(0.f); }

void HttpUserReportingPlatform::Post(const std::string& endpoint, const std::string& contentType, const std::string& body,
                                     std::function<void(float, float)> progress,
                                     std::function<void(bool, const std::string&)> done) {
    net::HttpCall call;
    call.method = "POST";
    // An address that starts with a slash is a path on the report server; others are used as they
    // stand.
    call.url = endpoint.starts_with("/") ? OriginOf(endpoint_) + endpoint : endpoint;
    call.headers = {"Content-Type: " + contentType};
    call.body = body;
    // 1 << 20 is 1048576 bytes, or 1 MiB.
    call.maxResponseBytes = 1 << 20;
    // The job holds its own copy of the call, as the local one is gone once this method returns.
    auto request = client_->Submit(call.url, [call](engine::WebJobContext& context) {
        return net::Perform(call, context).response;
    });
    // The request has a single progress value; it is passed on as the upload, with the download
    // left at 0.
    if (progress) request->onProgress = [progress](float p) { progress(p, 0.f); };
    request->onComplete = [done](engine::WebRequest& r) {
        if (done) done(r.succeeded(), r.text());
    };
}

void HttpUserReportingPlatform::SendUserReport(const UserReport& report, std::function<void(float, float)> progress,
                                               std::function<void(bool)> done) {
    net::HttpCall call;
    call.method = "POST";
    call.url = endpoint_;
    call.headers = {"Content-Type: application/json", "Accept: application/json"};
    // Written compactly, without line breaks. Bytes that are not valid UTF-8, in a player's
    // summary for example, are replaced; the default handling would throw and the report would not
    // be posted.
    call.body = report.ToJsonWithData().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    call.maxResponseBytes = 1 << 20;
    auto request = client_->Submit(call.url, [call](engine::WebJobContext& context) {
        return net::Perform(call, context).response;
    });
    if (progress) request->onProgress = [progress](float p) { progress(p, 0.f); };
    // The report is captured by value, because the reference passed in may be gone when the answer
    // comes and the fallback still needs the full data.
    request->onComplete = [this, report, progress, done](engine::WebRequest& r) {
        if (r.succeeded()) {
            if (progress) progress(1.f, 1.f);
            if (done) done(true);
            return;
        }
        // Not lost: the report waits in the folder, and the player is told that it was not sent.
        const std::string why = r.responseCode() > 0 ? "status " + std::to_string(r.responseCode()) : r.error();
        // The folder platform finishes within this call, so the log line comes before done.
        // Whether the report was kept changes only that line: the sender is told false either way.
        folder_.SendUserReport(report, nullptr, [why](bool kept) {
            engine::Log::Error("[UserReporting] The report could not be posted (" + why + ")" +
                               (kept ? "; it is kept in the reports folder" : ""));
        });
        if (done) done(false);
    };
}

// A null platform is replaced by the folder platform, so platform_ is always set.
UserReportingClient::UserReportingClient(std::unique_ptr<IUserReportingPlatform> platform,
                                         UserReportingClientConfiguration configuration)
    : platform_(platform ? std::move(platform) : std::make_unique<FolderUserReportingPlatform>()),
      configuration_(configuration) {
    // Only a default: the field is public, and each report copies what it holds at that moment.
    deviceMetadata = {{"Platform", "Linux"}, {"Version", engine::Application::version()}, {"DeviceModel", "Desktop"}};
}

// Read afresh at each call, so a project set after Configure still counts for later reports.
std::string UserReportingClient::ProjectIdentifier() const { return UserReporting::projectIdentifier; }

// Works at once and calls back before it returns, unlike creating and sending. Without a usable
// frame or box it logs a warning and the callback is not run.
void UserReportingClient::TakeScreenshot(int maximumWidth, int maximumHeight,
                                         std::function<void(const UserReportScreenshot&)> callback) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const auto& source = UserReporting::frameSource();
    // Shrink divides by the width and height and reads the pixels without checks of its own, so
    // all that is settled here: a 640x360 frame must bring at least 921600 bytes.
    if (!source || !source(w, h, rgba) || w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4 ||
        maximumWidth <= 0 || maximumHeight <= 0) {
        engine::Log::Warning("[UserReporting] No frame to take a screenshot of");
        return;
    }
    screenshots_.push_back(Shrink(w, h, rgba, maximumWidth, maximumHeight));
    // A negative setting counts as 0; converted directly to size_t it would become a huge limit.
    const auto limit = static_cast<std::size_t>(std::max(0, configuration_.maximumScreenshots));
    while (screenshots_.size() > limit) screenshots_.erase(screenshots_.begin());
    // With a limit of 0 the new screenshot has just been dropped again, and there is nothing to
    // call back with.
    if (callback && !screenshots_.empty()) callback(screenshots_.back());
}

// The report is filled now and only the callback waits for Update, so screenshots taken in between
// belong to the next report.
void UserReportingClient::CreateUserReport(std::function<void(std::shared_ptr<UserReport>)> callback) {
    auto report = std::make_shared<UserReport>();
    report->identifier = UserReporting::GenerateIdentifier();
    report->projectIdentifier = ProjectIdentifier();
    report->deviceMetadata = deviceMetadata;
    report->screenshots = std::move(screenshots_);
    // A moved-from vector has no guaranteed content; clearing it makes the next report start
    // empty.
    screenshots_.clear();
    // Compared by area: 320x180 (57600) wins over 640x360 (230400), and of equal ones the oldest
    // is taken. The pointer stays valid because the list does not change before the copy.
    const UserReportScreenshot* smallest = nullptr;
    for (const auto& s : report->screenshots)
        if (!smallest || s.width * s.height < smallest->width * smallest->height) smallest = &s;
    if (smallest) report->thumbnail = *smallest;
    due_.push_back([report, callback] {
        if (callback) callback(report);
    });
}

void UserReportingClient::SendUserReport(std::shared_ptr<UserReport> report, std::function<void(float, float)> progress,
                                         std::function<void(bool, std::shared_ptr<UserReport>)> done) {
    if (!report) {
        // Even this failure waits for Update, so the caller never gets its answer from inside the
        // call.
        if (done) due_.push_back([done] { done(false, nullptr); });
        return;
    }
    // Runs in Update, so changes made to the shared report before then are sent too. The captured
    // pointer keeps the report alive until the platform has answered.
    due_.push_back([this, report, progress, done] {
        platform_->SendUserReport(*report, progress, [report, done](bool ok) {
            if (done) done(ok, report);
        });
    });
}

// Answers from the platform come first, then the queued actions. An exception from either is
// logged and does not reach the frame loop.
void UserReportingClient::Update() {
    try {
        platform_->Update();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[UserReporting] ") + e.what());
    }
    // The queue is taken out before it runs, because an action may add to it, as when a creation
    // callback sends its report. Adding during the loop would invalidate it; new entries wait for
    // the next Update.
    auto due = std::move(due_);
    due_.clear();
    for (auto& action : due) {
        // Caught one by one, so a callback that throws does not cost the others their turn.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[UserReporting] ") + e.what());
        }
    }
}

// Replaces an earlier client together with its screenshots and queued actions, which are not run.
// Pointers obtained from CurrentClient before this no longer hold.
void UserReporting::Configure(std::unique_ptr<IUserReportingPlatform> platform, UserReportingClientConfiguration configuration) {
    if (!platform) platform = DefaultPlatform();
    S().client = std::make_unique<UserReportingClient>(std::move(platform), configuration);
}

std::unique_ptr<IUserReportingPlatform> UserReporting::DefaultPlatform() {
    const std::string file = engine::Paths::InData(kSettingsFile);
    // With an error code, exists reports a failure as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        // Broken JSON gives a discarded value instead of an exception, so it ends like a missing
        // endpoint: an error in the log and the folder platform.
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        const std::string endpoint = doc.is_object() && doc.contains("endpoint") && doc["endpoint"].is_string()
                                         ? doc["endpoint"].get<std::string>()
                                         : std::string();
        if (!endpoint.empty() && !net::HostOf(endpoint).empty() &&
            (endpoint.starts_with("https://") || endpoint.starts_with("http://"))) {
            // The host only: a configured address might hold a user name and password.
            engine::Log::Info("[UserReporting] Reports are posted to " + net::HostOf(endpoint));
            return std::make_unique<HttpUserReportingPlatform>(endpoint);
        }
        engine::Log::Error(std::string("[UserReporting] ") + kSettingsFile +
                           " names no http or https endpoint; reports stay in the data folder");
    }
    return std::make_unique<FolderUserReportingPlatform>();
}

UserReportingClient* UserReporting::CurrentClient() { return S().client.get(); }
// The frame source stays installed, so a client configured afterwards can take screenshots
// straight away.
void UserReporting::Reset() {
    S().client.reset();
    projectIdentifier.clear();
}
void UserReporting::SetFrameSource(UserReportingClient::FrameSource source) { S().frameSource = std::move(source); }
const UserReportingClient::FrameSource& UserReporting::frameSource() { return S().frameSource; }

// Each digit carries 4 random bits, 128 in all. Hexadecimal digits contain no dot or slash, so the
// id passes the folder platform's check and can serve as a folder name.
std::string UserReporting::GenerateIdentifier() {
    static const char* digits = "0123456789abcdef";
    std::random_device device;
    std::string out;
    for (int i = 0; i < 32; ++i) out += digits[device() % 16];
    return out;
}

}  // namespace platform::userreport
