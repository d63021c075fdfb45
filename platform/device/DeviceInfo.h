#pragma once
// What the phone tells about itself, taken from this machine: the memory size from /proc/meminfo, the
// system language from the locale, and a unique identifier made once and kept in the data folder. Tests
// set the values they need.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian,
    Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

class DeviceInfo {
public:
    explicit DeviceInfo(std::string dataFolder);

    // Megabytes of memory; 0 when the machine does not tell.
    int SystemMemorySize() const;
    void SetSystemMemorySize(int megabytes) { memory_ = megabytes; }
    // The MemTotal line of a /proc/meminfo text, in megabytes; 0 when there is none.
    static int MemoryFromMeminfo(std::string_view meminfo);

    // From LC_ALL, LC_MESSAGES or LANG, the first that is set.
    SystemLanguage systemLanguage() const;
    void SetLocale(std::string locale) { locale_ = std::move(locale); }
    // "he_IL.UTF-8", "zh-Hant", "pt_BR", ... ; "C", "POSIX" and unknown languages give Unknown.
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    // 32 hexadecimal digits, made on first use and kept in "device_id" of the data folder.
    const std::string& UniqueIdentifier();

private:
    std::string dataFolder_;
    std::optional<int> memory_;
    std::optional<std::string> locale_;
    std::string uniqueId_;
};

}  // namespace platform
