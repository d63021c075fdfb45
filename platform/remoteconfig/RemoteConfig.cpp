#include "platform/remoteconfig/RemoteConfig.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace platform {
namespace {

bool ParseDouble(const std::string& s, double& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace

std::string RemoteConfigValue::StringValue() const {
    if (value_.is_string()) return value_.get<std::string>();
    if (value_.is_boolean()) return value_.get<bool>() ? "true" : "false";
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
    if (value_.is_number_unsigned()) {
        auto u = value_.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (value_.is_number_integer()) return value_.get<std::int64_t>();
    double d = DoubleValue();
    if (!std::isfinite(d)) return 0;
    // Out-of-range reals saturate rather than overflow the cast.
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

bool RemoteConfigValue::BooleanValue() const {
    if (value_.is_boolean()) return value_.get<bool>();
    if (value_.is_number()) return value_.get<double>() != 0.0;
    if (value_.is_string()) {
        auto s = value_.get<std::string>();
        return s == "true" || s == "1";
    }
    return false;
}

RemoteConfig::RemoteConfig(std::string path) : path_(std::move(path)) {
    std::ifstream in(ActivatedPath());
    if (!in) return;
    auto kept = nlohmann::json::parse(in, nullptr, false);
    if (!kept.is_discarded() && kept.is_object())
        activated_ = std::move(kept);
    else
        engine::Log::Warning("[RemoteConfig] " + ActivatedPath() + " is not a JSON object; it is not used");
}

void RemoteConfig::SetDefaults(const nlohmann::json& defaults) {
    defaults_ = defaults.is_object() ? defaults : nlohmann::json::object();
}

bool RemoteConfig::FetchAndActivate() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return false;
    std::ifstream in(path_);
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Error("[RemoteConfig] " + path_ + " is not a JSON object; keeping the last configuration");
        return false;
    }
    activated_ = std::move(parsed);
    // Written whole under another name first, so a cut write never leaves a half file as the last activated.
    const std::string kept = ActivatedPath(), part = kept + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << activated_.dump();
        if (!out.flush()) engine::Log::Warning("[RemoteConfig] could not write " + part);
    }
    std::filesystem::rename(part, kept, ec);
    if (ec) engine::Log::Warning("[RemoteConfig] could not keep " + kept + ": " + ec.message());
    return true;
}

RemoteConfigValue RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = activated_.find(key); it != activated_.end()) return {*it, RemoteValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {*it, RemoteValueSource::Default};
    return {};
}

}  // namespace platform
