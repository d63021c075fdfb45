#pragma once
// Stand-in for the remote configuration service: the "fetched" configuration is a JSON object in a file of
// the data folder ("remote_config.json"), key to text, number or boolean. A key that the activated file lacks
// reads as its registered default; a key with neither reads as the static value (empty text, 0, false).
// What was activated last is kept beside that file ("<name>.activated"), so a start that can't fetch reads
// the last activated values before the defaults.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

enum class RemoteValueSource { Static = 0, Default = 1, Remote = 2 };

class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(nlohmann::json value, RemoteValueSource source) : value_(std::move(value)), source_(source) {}

    std::string StringValue() const;
    double DoubleValue() const;
    std::int64_t LongValue() const;
    bool BooleanValue() const;
    RemoteValueSource Source() const { return source_; }

private:
    nlohmann::json value_;
    RemoteValueSource source_ = RemoteValueSource::Static;
};

class RemoteConfig {
public:
    explicit RemoteConfig(std::string path);

    // Registers the defaults (a JSON object); replaces earlier defaults.
    void SetDefaults(const nlohmann::json& defaults);
    // Reads the file and activates it (and keeps it as the last activated). False when there is no file, or it
    // is not a JSON object (logged); the values activated before stay.
    bool FetchAndActivate();
    RemoteConfigValue GetValue(const std::string& key) const;

    const std::string& Path() const { return path_; }
    std::string ActivatedPath() const { return path_ + ".activated"; }

private:
    std::string path_;
    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json activated_ = nlohmann::json::object();
};

}  // namespace platform
