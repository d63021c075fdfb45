/*
 * Reaches the account store over HTTP. Each account operation first passes Admit, which checks the
 * account, the address and the credential, then builds its call and hands it to Send. A worker
 * performs the transfer, and Translate turns the finished request into a StoreAnswer. Refused
 * operations never reach the network: they wait in due_, and Poll delivers them as it does the
 * transfers. Plain Get requests skip Admit and carry no credential. The parsing and formatting of
 * times at the end work without a date library.
 */
#include "platform/cloud/HttpCloudStorage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/net/HttpCall.h"

namespace platform::cloud {
namespace {

constexpr const char* kTag = "[CloudStorage] ";
// A file description is small; a larger answer is not one.
constexpr std::int64_t kMaxDescriptionBytes = 1 << 20;

// What a worker tells the answer beside the response.
struct Side {
    // Both fields are atomic because the worker writes them and the completion handler reads them.
    std::atomic<bool> tooLarge{false};
    // -1 means that no size was announced, which keeps it apart from an announced size of 0.
    std::atomic<std::int64_t> announced{-1};
};

StoreAnswer Answer(StoreStatus status, std::string error) { return {status, std::move(error), std::nullopt, {}}; }

// The server's own words for a failure when it gave them, else the transfer's.
std::string ErrorText(const engine::WebRequest& r) {
    // Understands {"error":{"message":"..."}} as well as {"error":"..."}. A body that isn't JSON
    // parses to a discarded value, which is not an object and so falls through to the transfer's
    // own text.
    auto doc = nlohmann::json::parse(r.text(), nullptr, false);
    if (doc.is_object()) {
        if (auto e = doc.find("error"); e != doc.end()) {
            if (e->is_object() && e->contains("message") && (*e)["message"].is_string())
                return (*e)["message"].get<std::string>();
            if (e->is_string()) return e->get<std::string>();
        }
    }
    return r.error().empty() ? std::string(engine::WebResultName(r.result())) : r.error();
}

// The answer of a finished request; a metadata answer parses its object's JSON.
StoreAnswer Translate(const engine::WebRequest& r, const Side& side, bool wantsMetadata) {
    // Looked at before the result, so a transfer stopped for its size is reported as TooLarge
    // whatever result its response holds.
    if (side.tooLarge) {
        const auto size = side.announced.load();
        return Answer(StoreStatus::TooLarge, size >= 0 ? "The file is " + std::to_string(size) + " bytes, more than allowed."
                                                       : "The file is larger than allowed.");
    }
    if (r.result() == engine::WebResult::ProtocolError) {
        const long code = r.responseCode();
        // A 404 becomes NotFound, 401 and 403 become Denied, and any other protocol error, such as
        // 500, is Failed.
        const StoreStatus status = code == 404                 ? StoreStatus::NotFound
                                   : code == 401 || code == 403 ? StoreStatus::Denied
                                                                : StoreStatus::Failed;
        return Answer(status, ErrorText(r));
    }
    // What is left besides success ended without a usable answer from the server, so there is no
    // status code to sort by.
    if (r.result() != engine::WebResult::Success) return Answer(StoreStatus::Failed, ErrorText(r));
    StoreAnswer a = Answer(StoreStatus::Ok, "");
    if (wantsMetadata) {
        a.metadata = HttpCloudStorage::ParseMetadata(r.text());
        // A successful transfer may still carry something else, such as an HTML page; it counts as
        // a failure, so an Ok metadata answer always has its metadata.
        if (!a.metadata) return Answer(StoreStatus::Failed, "The store's answer is not a file description.");
    } else {
        a.bytes.assign(r.text().begin(), r.text().end());
    }
    return a;
}

nlohmann::json CustomJson(const std::map<std::string, std::string>& custom) {
    // Starting from an explicit object makes an empty map come out as {}; a default json value
    // would be written as null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : custom) out[k] = v;
    return out;
}

// Invalid UTF-8 is replaced instead of making dump throw, so odd metadata can't break off a
// request while it is being built.
std::string Dump(const nlohmann::json& doc) { return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to land in the right
    // 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month becomes 0 for March up to 11 for February; -3 wraps in unsigned arithmetic and
    // still gives the right sum. The factor 153/5 spreads the 30- and 31-day months.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-03-01 the era is 5 and the day within it 0, so the result is 5 * 146097 - 719468 =
    // 11017.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

HttpCloudStorage::HttpCloudStorage(const CloudStorageSettings& settings) : HttpCloudStorage(settings, Options{}) {}

HttpCloudStorage::HttpCloudStorage(const CloudStorageSettings& settings, Options options)
    : bucket_(settings.bucket), base_(settings.BaseUrl()), options_(std::move(options)) {}

HttpCloudStorage::~HttpCloudStorage() = default;

// Returns null both when there is no settings file, which is silent, and when the file can't be
// used, which is logged. Callers must check for null before using the store.
std::shared_ptr<HttpCloudStorage> HttpCloudStorage::FromSettingsFile(const std::filesystem::path& file, Options options) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    CloudStorageSettings settings;
    // A key that is missing or not a string leaves the setting's default in place; the check
    // further down decides whether the outcome is usable.
    const auto text = [&](const char* key, std::string& out) {
        if (auto it = doc.find(key); it != doc.end() && it->is_string()) out = it->get<std::string>();
    };
    if (doc.is_object()) {
        text("serviceAddress", settings.serviceAddress);
        text("bucket", settings.bucket);
        // A boolean in the file overrides the option passed in by the caller.
        if (auto it = doc.find("allowPlainHttp"); it != doc.end() && it->is_boolean()) options.allowPlainHttp = it->get<bool>();
    }
    if (!doc.is_object() || net::HostOf(settings.serviceAddress).empty() || settings.bucket.empty()) {
        engine::Log::Error(std::string(kTag) + "The store setting " + file.filename().string() + " is unreadable");
        return nullptr;
    }
    auto store = std::make_shared<HttpCloudStorage>(settings, std::move(options));
    // The host only: a configured address might hold a user name and password.
    engine::Log::Info(std::string(kTag) + "Account files on " + net::HostOf(settings.serviceAddress));
    // The store is returned all the same: Admit refuses each account operation later, while plain
    // Get requests still work.
    if (!store->MaySendCredentials())
        engine::Log::Error(std::string(kTag) + "The account store is plain http on another machine; its requests are refused "
                                               "unless \"allowPlainHttp\" is set");
    return store;
}

// Sends no credential and does no account check, so it suits only objects that can be read without
// one.
std::shared_ptr<engine::WebRequest> HttpCloudStorage::Get(const std::string& url, float timeoutSeconds,
                                                          std::int64_t maxBytes, bool md5OfBody) {
    return client_.Get(url, timeoutSeconds, maxBytes,
                       md5OfBody ? engine::BodyDigest([](std::string_view body) { return Md5Base64(body); })
                                 : engine::BodyDigest());
}

void HttpCloudStorage::Poll(float frameDeltaSeconds) {
    client_.Poll(frameDeltaSeconds);
    // The list is moved out before any callback runs. A callback may start another operation that
    // is refused at once; that refusal joins due_ for the next Poll instead of changing the list
    // being walked.
    auto due = std::move(due_);
    due_.clear();
    for (auto& answer : due) answer();
}

bool HttpCloudStorage::MaySendCredentials() const { return net::MaySendSecretTo(base_, options_.allowPlainHttp); }

void HttpCloudStorage::Refuse(StoreStatus status, std::string error, StoreDone done) {
    // Kept for the next Poll, so done isn't called before the refused method has returned.
    due_.push_back([status, error = std::move(error), done = std::move(done)] {
        if (done) done(Answer(status, error));
    });
}

// The gate before every account call. With a token returned, done is untouched and the caller goes
// on to use it; with none, done has been moved into the queued refusal and the caller must simply
// return.
std::optional<std::string> HttpCloudStorage::Admit(const std::string& objectName, const std::string& account,
                                                   StoreDone& done) {
    // Comes first, so no credential is even asked for on behalf of an account that names another's
    // folder.
    if (!IsAccountObject(objectName, account)) {
        engine::Log::Error(std::string(kTag) + "An account may reach only its own folder: " + engine::EscapeURL(objectName));
        Refuse(StoreStatus::Denied, "Permission denied.", std::move(done));
        return std::nullopt;
    }
    // Checked before the token is fetched, so a credential is not requested for an address that
    // may not receive it.
    if (!MaySendCredentials()) {
        engine::Log::Error(std::string(kTag) + "The store's address is not https; no credential is sent to " +
                           net::HostOf(base_));
        Refuse(StoreStatus::Failed, "The store's address may not carry a credential.", std::move(done));
        return std::nullopt;
    }
    // A missing credentials callback, no token and an empty token all count the same; otherwise a
    // request would go out with an empty Bearer header.
    std::optional<std::string> token = options_.credentials ? options_.credentials(account) : std::nullopt;
    if (!token || token->empty()) {
        engine::Log::Error(std::string(kTag) + "No credential for the account's request");
        Refuse(StoreStatus::Denied, "No credential for this account.", std::move(done));
        return std::nullopt;
    }
    return token;
}

namespace {

// Submits the call and turns its end into the store's answer, delivered by Poll.
void Send(engine::WebClient& client, net::HttpCall call, bool wantsMetadata, std::int64_t uploadTotal,
          StoreProgress progress, StoreDone done) {
    // Shared by the worker's job and the completion handler, since Send has long returned when
    // they run.
    auto side = std::make_shared<Side>();
    // A counter of its own, so progress can read the total while the transfer is still running; it
    // is copied to side once the transfer ends.
    auto announced = std::make_shared<std::atomic<std::int64_t>>(-1);
    // Copied before call is moved into the job, as the order in which the arguments of Submit are
    // evaluated isn't fixed.
    const std::string url = call.url;
    auto request = client.Submit(
        url,
        [call = std::move(call), side, announced](engine::WebJobContext& context) {
            auto outcome = net::Perform(call, context, announced);
            side->announced = announced->load();
            side->tooLarge = outcome.tooLarge;
            return std::move(outcome.response);
        });
    // An upload knows its total from the start. For a download it is whatever the server has
    // announced so far, or -1.
    const auto totalNow = [uploadTotal, announced] { return uploadTotal >= 0 ? uploadTotal : announced->load(); };
    if (progress) {
        request->onProgress = [progress, totalNow](float fraction) {
            const std::int64_t total = totalNow();
            // The fraction is scaled to bytes: 0.5 of an announced 2000 reports 1000 of 2000.
            // While the total is unknown nothing is reported, as a byte count can't be derived.
            if (total >= 0) progress(static_cast<std::int64_t>(static_cast<double>(fraction) * static_cast<double>(total)), total);
        };
    }
    request->onComplete = [side, wantsMetadata, progress, totalNow, done = std::move(done)](engine::WebRequest& r) {
        StoreAnswer answer = Translate(r, *side, wantsMetadata);
        // A success always ends with a full report, even if no total was ever announced; the size
        // of the received bytes then stands in. This must come before done, which takes the answer
        // away.
        if (answer.status == StoreStatus::Ok && progress) {
            std::int64_t total = totalNow();
            if (total < 0) total = static_cast<std::int64_t>(answer.bytes.size());
            progress(total, total);
        }
        if (done) done(std::move(answer));
    };
}

}  // namespace

void HttpCloudStorage::GetMetadata(const std::string& objectName, const std::string& account, StoreDone done) {
    const auto token = Admit(objectName, account, done);
    if (!token) return;
    net::HttpCall call;
    call.url = base_ + engine::EscapeURL(objectName);
    call.headers = {"Authorization: Bearer " + *token, "Accept: application/json"};
    // A description larger than this cap is cut off and ends as TooLarge.
    call.maxResponseBytes = kMaxDescriptionBytes;
    // -1 says that there is no upload size, and progress of so small an answer isn't reported.
    Send(client_, std::move(call), true, -1, nullptr, std::move(done));
}

void HttpCloudStorage::Upload(const std::string& objectName, std::vector<std::uint8_t> bytes,
                              std::map<std::string, std::string> customMetadata, const std::string& account,
                              StoreProgress progress, StoreDone done) {
    const auto token = Admit(objectName, account, done);
    if (!token) return;
    // Counts the file's bytes only, so progress is given in terms of the file and not of the
    // multipart body around it.
    const auto total = static_cast<std::int64_t>(bytes.size());
    net::HttpCall call;
    call.method = "POST";
    call.url = base_ + engine::EscapeURL(objectName) + "?uploadType=multipart";
    call.headers = {"Authorization: Bearer " + *token, "Accept: application/json"};
    call.form = {{"metadata", "application/json", Dump({{"name", objectName}, {"metadata", CustomJson(customMetadata)}}), ""},
                 {"file", "application/octet-stream", std::string(bytes.begin(), bytes.end()),
                  objectName.substr(objectName.rfind('/') + 1)}};
    call.maxResponseBytes = kMaxDescriptionBytes;
    Send(client_, std::move(call), true, total, std::move(progress), std::move(done));
}

void HttpCloudStorage::Download(const std::string& objectName, std::int64_t maxBytes, const std::string& account,
                                StoreProgress progress, StoreDone done) {
    const auto token = Admit(objectName, account, done);
    if (!token) return;
    net::HttpCall call;
    call.url = base_ + engine::EscapeURL(objectName) + std::string(CloudStorageUrls::MediaQuery);
    call.headers = {"Authorization: Bearer " + *token};
    // A negative limit is raised to 0 before it becomes the response cap.
    call.maxResponseBytes = std::max<std::int64_t>(0, maxBytes);
    Send(client_, std::move(call), false, -1, std::move(progress), std::move(done));
}

void HttpCloudStorage::UpdateMetadata(const std::string& objectName, std::map<std::string, std::string> customMetadata,
                                      const std::string& account, StoreDone done) {
    const auto token = Admit(objectName, account, done);
    if (!token) return;
    net::HttpCall call;
    call.method = "PATCH";
    call.url = base_ + engine::EscapeURL(objectName);
    call.headers = {"Authorization: Bearer " + *token, "Content-Type: application/json", "Accept: application/json"};
    // Sends only the keys given here; nothing is read or merged on this side, so how they combine
    // with stored ones is up to the server.
    call.body = Dump({{"metadata", CustomJson(customMetadata)}});
    call.maxResponseBytes = kMaxDescriptionBytes;
    Send(client_, std::move(call), true, -1, nullptr, std::move(done));
}

// Strict about what callers depend on: a missing name, a malformed size text or an unreadable time
// text rejects the whole description. A missing bucket or hash stays empty.
std::optional<ObjectMetadata> HttpCloudStorage::ParseMetadata(const std::string& json) {
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    ObjectMetadata m;
    const auto text = [&](const char* key) -> std::string {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    m.name = text("name");
    if (m.name.empty()) return std::nullopt;
    m.bucket = text("bucket");
    m.md5Hash = text("md5Hash");
    // The shape gives sizes as decimal text; a number is taken too.
    if (auto it = doc.find("size"); it != doc.end()) {
        if (it->is_number_integer()) {
            m.size = it->get<std::int64_t>();
        } else if (it->is_string()) {
            const auto& s = it->get_ref<const std::string&>();
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), m.size);
            // The text must be a number to its last character: "123" passes, while "12x", an empty
            // text and a value too large for 64 bits are refused.
            if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        }
    }
    if (auto it = doc.find("updated"); it != doc.end()) {
        if (it->is_number_integer()) {
            m.updated = it->get<std::int64_t>();
        } else if (it->is_string()) {
            // The time may also come as text, such as "1970-01-02T00:00:00Z", which becomes 86400.
            const auto t = ParseTime(it->get<std::string>());
            if (!t) return std::nullopt;
            m.updated = *t;
        }
    }
    // Custom metadata is optional, and values that aren't strings are skipped instead of failing
    // the description.
    if (auto it = doc.find("metadata"); it != doc.end() && it->is_object())
        for (const auto& [k, v] : it->items())
            if (v.is_string()) m.customMetadata[k] = v.get<std::string>();
    return m;
}

std::optional<std::int64_t> HttpCloudStorage::ParseTime(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)
    const auto digits = [&](std::size_t at, std::size_t count, int& out) {
        // Does its own bounds check, so callers may ask for positions beyond the end of a short
        // text.
        if (at + count > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    // The length test stands before the first direct index, so the separators at positions 4 to 16
    // can be read without further checks.
    if (!digits(0, 4, y) || text.size() < 19 || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
        !digits(8, 2, d) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !digits(11, 2, h) ||
        text[13] != ':' || !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s))
        return std::nullopt;
    // Second 60 is let through for leap seconds; it counts as the first second of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        // A point needs at least one digit after it. The fraction itself is dropped and not
        // rounded, so 10.999 seconds count as 10.
        if (at == start) return std::nullopt;
    }
    std::int64_t offset = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh, om;
        // digits checks its own range, but the colon is read directly and needs the length test in
        // front of it.
        if (!digits(at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' || !digits(at + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The offset is subtracted at the end to get UTC: "1970-01-01T02:00:00+02:00" has an
        // offset of 7200 and gives 0.
        offset = (text[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
        at += 6;
    } else {
        // A time without a zone is refused instead of being taken for UTC or local time.
        return std::nullopt;
    }
    // Anything left after the zone makes the text invalid.
    if (at != text.size()) return std::nullopt;
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s - offset;
}

std::string HttpCloudStorage::FormatTime(std::int64_t seconds) {
    std::int64_t days = seconds / 86400, rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a correction: -1 gives day 0 and
    // rest -1, which becomes day -1 and 86399, or 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date of a day count (the inverse of DaysFromCivil).
    const std::int64_t z = days + 719468;
    // Day 0 shows the steps: z is 719468, the era 4 and the day in the era 135080, which leads to
    // year 369 of the era and day 306 counted from March.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 306 gives month index 10, counted from March, and day 1; an index of 10 or more lies in
    // January or February, so 10 becomes month 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so one is added back: 369 + 1600 + 1
    // = 1970.
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char out[96];
    std::snprintf(out, sizeof out, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest % 3600 / 60),
                  static_cast<long long>(rest % 60));
    return out;
}

}  // namespace platform::cloud
