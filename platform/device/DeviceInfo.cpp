/*
 * Reads the memory size, the language and a lasting identifier of the machine. Values set by hand
 * win over /proc/meminfo and the environment, and the static parsers work on plain text, so they
 * can be tried without the machine. The identifier is looked up in memory, then in the data
 * folder, and is made new only when neither has a usable one.
 */
#include "platform/device/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace platform {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsHex32(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

DeviceInfo::DeviceInfo(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

// Scans line by line, so MemTotal may stand anywhere in the text. "MemTotal: 2048000 kB" gives
// 2048000 / 1024 = 2000.
int DeviceInfo::MemoryFromMeminfo(std::string_view meminfo) {
    std::istringstream in{std::string(meminfo)};
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kb = 0;
        std::string unit;
        // A MemTotal line without a usable number ends the search with 0; later lines are not
        // tried.
        if (!(fields >> kb) || kb < 0) return 0;
        fields >> unit;
        // A missing unit counts as kB, while a different one makes the number meaningless here.
        if (!unit.empty() && Lower(unit) != "kb") return 0;
        return static_cast<int>(std::min<long long>(kb / 1024, INT32_MAX));
    }
    return 0;
}

int DeviceInfo::SystemMemorySize() const {
    if (memory_) return *memory_;
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    // If the file cannot be opened, the text stays empty and the parser returns 0.
    text << in.rdbuf();
    return MemoryFromMeminfo(text.str());
}

// Cuts off codeset and modifier, lowers the case and makes "_" the only separator. "zh-Hant-TW"
// becomes "zh_hant_tw", split into "zh" and "hant_tw".
SystemLanguage DeviceInfo::LanguageFromLocale(std::string_view locale) {
    // "ll_CC.codeset@modifier" or "ll-Script-CC".
    std::string l = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::replace(l.begin(), l.end(), '-', '_');
    std::string lang = l.substr(0, l.find('_'));
    std::string rest = l.size() > lang.size() ? l.substr(lang.size() + 1) : "";
    if (lang == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        // The script is searched for anywhere in the rest, but the regions must be the whole rest.
        // Every other Chinese locale, such as "zh_SG", counts as simplified.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Several codes may share a language, as the older "iw" and "in" do with "he" and "id". Codes
    // are compared whole, so "fil" does not pass for "fi".
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
        {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    for (const auto& [code, language] : table)
        if (lang == code) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceInfo::systemLanguage() const {
    if (locale_) return LanguageFromLocale(*locale_);
    // An empty variable counts as unset. The first non-empty one decides even when its language is
    // unknown: with LC_ALL=C, LANG=fr_FR is not looked at.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return LanguageFromLocale(v);
    return SystemLanguage::Unknown;
}

// The returned reference is to a member, so it lasts no longer than this object.
const std::string& DeviceInfo::UniqueIdentifier() {
    if (!uniqueId_.empty()) return uniqueId_;
    const auto path = std::filesystem::path(dataFolder_) / "device_id";
    {
        std::ifstream in(path);
        std::string stored;
        // A file with anything but 32 hexadecimal digits, say one cut short, is ignored and then
        // overwritten with a new identifier.
        if (in >> stored && IsHex32(stored)) return uniqueId_ = stored;
    }
    std::random_device rd;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    // 32 digits of 4 bits each make 128 random bits.
    for (int i = 0; i < 32; ++i) uniqueId_ += fmt::format("{:x}", digit(rd));
    std::ofstream out(path, std::ios::trunc);
    out << uniqueId_ << '\n';
    // Without the file the identifier still holds for this object, but another DeviceInfo would
    // make a different one.
    if (!out) engine::Log::Warning("[Device] Cannot keep the device identifier in " + path.string());
    return uniqueId_;
}

}  // namespace platform
