/*
 * Serves configuration values from two JSON objects, the activated one first and the defaults
 * second, and converts them to the type the caller asks for. The constructor loads the copy kept
 * by an earlier activation, so values are available before the first fetch. A successful fetch
 * replaces the activated object as a whole and then renews that copy on disk. Both reads go
 * through one helper that reports a reason instead of throwing.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace platform {
namespace {

// The whole text must be a number: "42.5" passes, while "42.5s", " 42" and "+42" fail. "inf" and
// "nan" do parse, so callers may get a value that isn't finite.
bool ParseDouble(const std::string& s, double& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace

std::string RemoteConfigValue::StringValue() const {
    if (value_.is_string()) return value_.get<std::string>();
    if (value_.is_boolean()) return value_.get<bool>() ? "true" : "false";
    // The JSON text of the number, so 30 gives "30" and 42.5 gives "42.5".
    if (value_.is_number()) return value_.dump();
    return "";
}

double RemoteConfigValue::DoubleValue() const {
    if (value_.is_number()) return value_.get<double>();
    if (value_.is_boolean()) return value_.get<bool>() ? 1.0 : 0.0;
    double d = 0.0;
    if (value_.is_string() && ParseDouble(value_.get<std::string>(), d)) return d;
    return 0.0;
}

std::int64_t RemoteConfigValue::LongValue() const {
    // Tested first because is_number_integer is also true for unsigned values, and one above
    // INT64_MAX would not fit the plain conversion.
    if (value_.is_number_unsigned()) {
        auto u = value_.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    // Integers bypass the double, which can't hold every value above 2^53 exactly.
    if (value_.is_number_integer()) return value_.get<std::int64_t>();
    double d = DoubleValue();
    if (!std::isfinite(d)) return 0;
    // Out-of-range reals saturate rather than overflow the cast.
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    // Both bounds are 2^63 in size, which a double holds exactly; what lies between them fits the
    // cast, which cuts toward zero (42.9 gives 42).
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

bool RemoteConfigValue::BooleanValue() const {
    if (value_.is_boolean()) return value_.get<bool>();
    if (value_.is_number()) return value_.get<double>() != 0.0;
    if (value_.is_string()) {
        auto s = value_.get<std::string>();
        // Other texts are false, even "2", although the number 2 is true.
        return s == "true" || s == "1";
    }
    return false;
}

// Reads a whole JSON object; none, with why, for anything else (a folder, a file it may not read, damage).
static std::optional<nlohmann::json> ReadJsonObject(const std::string& path, std::string& why) {
    std::error_code ec;
    // Asked before opening, since on Linux a folder can open as a stream and fail only when read.
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it can't be read";
        return std::nullopt;
    }
    try {
        // With exceptions turned off, bad syntax gives a discarded value; the catch is for errors
        // raised while reading the stream.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_discarded() && doc.is_object()) return doc;
        why = "it is not a JSON object";
    } catch (const std::exception& e) {
        why = std::string("it can't be read: ") + e.what();
    }
    return std::nullopt;
}

RemoteConfig::RemoteConfig(std::string path) : path_(std::move(path)) {
    const std::string kept = ActivatedPath();
    std::error_code ec;
    // Looks at the entry itself without following a link, so a link with a missing target is also
    // found and set aside.
    if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) return;
    std::string why;
    if (auto doc = ReadJsonObject(kept, why)) {
        activated_ = std::move(*doc);
        return;
    }
    // Set aside, so the next activation can write its copy there.
    const std::string aside = kept + ".damaged";
    // Clears what an earlier start set aside, because a rename can't replace a folder that has
    // contents.
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(kept, aside, ec);
    engine::Log::Warning("[RemoteConfig] " + kept + " is not used (" + why + ")" +
                         (ec ? "; it could not be set aside: " + ec.message() : "; set aside as " + aside));
}

void RemoteConfig::SetDefaults(const nlohmann::json& defaults) {
    defaults_ = defaults.is_object() ? defaults : nlohmann::json::object();
}

bool RemoteConfig::FetchAndActivate() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return false;
    std::string why;
    auto parsed = ReadJsonObject(path_, why);
    if (!parsed) {
        engine::Log::Error("[RemoteConfig] " + path_ + " is not used (" + why + "); keeping the last configuration");
        return false;
    }
    // Memory is updated before the disk, so the new values apply, and the result is true, even if
    // the copy can't be kept.
    activated_ = std::move(*parsed);
    // Written whole under another name first, so a cut write never leaves a half file as the last activated.
    const std::string kept = ActivatedPath(), part = kept + ".part";
    {
        // The block closes the stream before the rename; Windows can refuse to rename an open
        // file.
        std::ofstream out(part, std::ios::trunc);
        out << activated_.dump();
        if (!out.flush()) engine::Log::Warning("[RemoteConfig] could not write " + part);
    }
    std::filesystem::rename(part, kept, ec);
    if (ec) engine::Log::Warning("[RemoteConfig] could not keep " + kept + ": " + ec.message());
    return true;
}

RemoteConfigValue RemoteConfig::GetValue(const std::string& key) const {
    // The fallback works key by key. A key holding null in the activated object still counts as
    // found and hides its default.
    if (auto it = activated_.find(key); it != activated_.end()) return {*it, RemoteValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {*it, RemoteValueSource::Default};
    return {};
}

}  // namespace platform
