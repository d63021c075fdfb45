#pragma once
// The one table of the identifiers that the outside services need. They are settings of the installation,
// read from "service_ids.json" in the data folder, e.g.
//   {"Ads": {"AppLovinId": "...", "AppLovinDefaultReward": "0123456789abcdef"}}
// A missing value takes its default (the simulated ad network's units; no default for the SDK key). A value
// not of its form is reported by name and ignored. The SDK key is a secret: it is never written to the log.
#include <string>

class ServiceIds {
public:
    struct Ads {
        // AppLovin MAX SDK key: 86 letters, digits, "_" and "-".
        static std::string AppLovinId();
        // AppLovin MAX ad units: 16 lower-case hexadecimal digits.
        static std::string AppLovinDefaultReward();
        static std::string AppLovinDefaultInstatial();
        static std::string AppLovinDefaultBanner();
        // Native ad units ("ca-app-pub-" with 16 digits, "/", 10 digits).
        static std::string NativeAdId_SongList();
        static std::string NativeAdId_AISong();
    };

    static constexpr const char* kFileName = "service_ids.json";

    // Reads the settings file of the data folder; a missing file leaves every default. Start-up calls it.
    static void Load(const std::string& dataFolder);
    // Back to the defaults (tests).
    static void Reset();
};
