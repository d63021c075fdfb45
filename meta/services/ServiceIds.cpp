/*
 * Keeps the ad identifiers in two maps: a fixed table that gives each known name a default and a
 * check of its form, and a map of the values accepted from the settings file. Load empties the
 * second map, parses the file and stores only entries whose name is in the table and whose text
 * passes the check. The getters look among the accepted values first and fall back to the table,
 * so a failed load leaves them with the defaults.
 */
#include "meta/services/ServiceIds.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

// The length is compared first, so a text that passes has exactly n characters and each of them
// satisfies ok.
bool All(std::string_view s, std::size_t n, bool (*ok)(char)) {
    if (s.size() != n) return false;
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool LowerHex(char c) { return Digit(c) || (c >= 'a' && c <= 'f'); }
bool KeyChar(char c) { return Digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-'; }

bool SdkKeyForm(std::string_view s) { return All(s, 86, KeyChar); }
bool AdUnitForm(std::string_view s) { return All(s, 16, LowerHex); }
// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool NativeUnitForm(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    // What is left must be 16 + 1 + 10 = 27 characters. The size test stands first because it
    // keeps s[16] and substr(17) within the text.
    return s.size() == 27 && s[16] == '/' && All(s.substr(0, 16), 16, Digit) && All(s.substr(17), 10, Digit);
}

struct Entry {
    const char* defaultValue;
    bool (*form)(std::string_view);
};

// The forms of the identifiers, and the defaults that the simulated network answers to.
const std::map<std::string, Entry>& Table() {
    static const std::map<std::string, Entry> table = {
        {"AppLovinId", {"", SdkKeyForm}},
        {"AppLovinDefaultReward", {"0000000000000001", AdUnitForm}},
        {"AppLovinDefaultInstatial", {"0000000000000002", AdUnitForm}},
        {"AppLovinDefaultBanner", {"0000000000000003", AdUnitForm}},
        {"NativeAdId_SongList", {"ca-app-pub-0000000000000000/0000000001", NativeUnitForm}},
        {"NativeAdId_AISong", {"ca-app-pub-0000000000000000/0000000002", NativeUnitForm}},
    };
    return table;
}

std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}

// A name that is not in the table makes at() throw std::out_of_range, so the getters' names must
// match the table's keys exactly.
std::string Get(const char* name) {
    auto it = Values().find(name);
    return it != Values().end() ? it->second : Table().at(name).defaultValue;
}

}  // namespace

std::string ServiceIds::Ads::AppLovinId() { return Get("AppLovinId"); }
std::string ServiceIds::Ads::AppLovinDefaultReward() { return Get("AppLovinDefaultReward"); }
std::string ServiceIds::Ads::AppLovinDefaultInstatial() { return Get("AppLovinDefaultInstatial"); }
std::string ServiceIds::Ads::AppLovinDefaultBanner() { return Get("AppLovinDefaultBanner"); }
std::string ServiceIds::Ads::NativeAdId_SongList() { return Get("NativeAdId_SongList"); }
std::string ServiceIds::Ads::NativeAdId_AISong() { return Get("NativeAdId_AISong"); }

void ServiceIds::Reset() { Values().clear(); }

void ServiceIds::Load(const std::string& dataFolder) {
    // Clearing before the early returns keeps values of an earlier load from surviving a missing
    // or broken file.
    Reset();
    const auto path = std::filesystem::path(dataFolder) / kFileName;
    std::ifstream in(path);
    if (!in) return;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception&) {
        // The parser's message can quote the file, and the file holds secrets.
        engine::Log::Error(std::string("[ServiceIds] ") + kFileName + " is not readable JSON; the defaults are used");
        return;
    }
    // The order matters: doc["Ads"] is reached only on an object that has the key, since
    // operator[] on a non-const document would insert a missing one.
    if (!doc.is_object() || !doc.contains("Ads") || !doc["Ads"].is_object()) {
        engine::Log::Error(std::string("[ServiceIds] ") + kFileName + " has no \"Ads\" object; the defaults are used");
        return;
    }
    for (const auto& [name, value] : doc["Ads"].items()) {
        auto entry = Table().find(name);
        if (entry == Table().end()) {
            engine::Log::Warning("[ServiceIds] Unknown identifier Ads." + name + " is ignored");
            continue;
        }
        // get<std::string>() throws on a value of another type, so is_string() has to come first.
        if (!value.is_string() || !entry->second.form(value.get<std::string>())) {
            engine::Log::Warning("[ServiceIds] Ads." + name + " is not of its form and is ignored");
            continue;
        }
        Values()[name] = value.get<std::string>();
    }
}
