/*
 * Tests the two text parsers on fixed input, the real memory size of the machine the test runs on,
 * and the way the identifier is kept in a folder.
 */
#include "platform/device/DeviceInfo.h"

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DeviceInfo, MemoryComesFromTheMemTotalLine) {
    EXPECT_EQ(DeviceInfo::MemoryFromMeminfo("MemTotal:        3072000 kB\nMemFree:  1 kB\n"), 3000);
    // Here MemTotal is not the first line; 4194304 / 1024 = 4096.
    EXPECT_EQ(DeviceInfo::MemoryFromMeminfo("MemFree:  1 kB\nMemTotal: 4194304 kB\n"), 4096);
    EXPECT_EQ(DeviceInfo::MemoryFromMeminfo("MemFree:  1 kB\n"), 0);
    EXPECT_EQ(DeviceInfo::MemoryFromMeminfo("MemTotal: lots\n"), 0);
    // This one reads the real /proc/meminfo, so it passes only where that file exists.
    EXPECT_GT(DeviceInfo("/tmp").SystemMemorySize(), 0);  // this machine
}

TEST(DeviceInfo, LocalesNameTheirLanguage) {
    // Covers both separators, codeset and modifier suffixes, an old language code, and the Chinese
    // variants told apart by script or region.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"he_IL.UTF-8", SystemLanguage::Hebrew},
        {"iw", SystemLanguage::Hebrew},
        {"id_ID", SystemLanguage::Indonesian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), language) << locale;
    DeviceInfo d("/tmp");
    // The locale set here takes the place of the environment, so the result does not depend on the
    // machine's own settings.
    d.SetLocale("fr_FR.UTF-8");
    EXPECT_EQ(d.systemLanguage(), SystemLanguage::French);
}

TEST(DeviceInfo, TheUniqueIdentifierIsMadeOnceAndKept) {
    auto dir = std::filesystem::temp_directory_path() / ("device_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::string first = DeviceInfo(dir.string()).UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    // This second object starts with no identifier in memory, so an equal value can only come from
    // the file the first one wrote.
    EXPECT_EQ(DeviceInfo(dir.string()).UniqueIdentifier(), first);
    std::filesystem::remove_all(dir);
    // An empty folder has no file to read, so a new identifier must be made.
    auto other = std::filesystem::temp_directory_path() / ("device_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(other);
    EXPECT_NE(DeviceInfo(other.string()).UniqueIdentifier(), first);
    std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace platform
