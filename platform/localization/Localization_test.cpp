/*
 * Tests term lookup against the shipped English table, against tables set in memory and against
 * files written to a temporary folder. The lookup state is static, so TearDown resets it after
 * each test. Log captures prove when a file is read: its errors must appear at the first lookup of
 * its language and not at Load.
 */
#include "platform/localization/Localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace platform {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, ShippedEnglishTableHasTheTermsByFullKey) {
    // The macro names the assets folder of the source tree, so this test reads the real table.
    ASSERT_TRUE(Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms"));
    EXPECT_EQ(Localization::GetTranslation("OK"), "OK");
    EXPECT_FALSE(Localization::GetTranslation("Tutorial/Tutorial_Heart").empty());
    EXPECT_EQ(Localization::GetTranslation("Tutorial_Heart"), "");  // the category is part of the key
    EXPECT_EQ(Localization::GetTranslation("NoSuchTerm"), "");
}

TEST_F(LocalizationTest, LanguageSwitchChangesLookupsAndTellsListeners) {
    // Tables set in memory count as loaded, so this test reads no files.
    Localization::SetTerms("en", {{"OK", "OK"}});
    Localization::SetTerms("fr", {{"OK", "D'accord"}});
    int raised = 0;
    auto c = Localization::OnLocalize().Connect([&] { ++raised; });
    Localization::SetCurrentLanguage("fr");
    // Setting the same language a second time must not raise the event again, hence the count of
    // 1.
    Localization::SetCurrentLanguage("fr");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Localization::GetTranslation("OK"), "D'accord");
    EXPECT_EQ(Localization::GetTranslation("OK", "en"), "OK");
    EXPECT_EQ(Localization::GetTranslation("OK", "ja"), "");
}

TEST_F(LocalizationTest, EachTableIsReadWhenItsLanguageIsFirstAskedFor) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("terms_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next line runs.
    const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("en.json", R"({"OK": "OK", "Count": 3})");
    write("fr.json", R"({"OK": "D'accord"})");
    write("xx.json", "not a table");
    // Valid JSON but with another ending, so "notes" must not become a language.
    write("notes.txt", "{}");
    engine::LogCapture capture;
    ASSERT_TRUE(Localization::Load(dir.string()));
    // Two of the files hold errors, yet none is logged, because Load has only listed the names.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    // Getting "Bien" below proves that the file was read at the first lookup and not at Load.
    write("fr.json", R"({"OK": "Bien"})");  // not read yet

    EXPECT_EQ(Localization::GetTranslation("OK"), "OK");
    EXPECT_EQ(Localization::GetTranslation("Count"), "");
    EXPECT_EQ(Localization::GetTranslation("OK", "fr"), "Bien");
    EXPECT_EQ(Localization::GetTranslation("OK", "xx"), "");
    // Asked twice on purpose: the list of errors below has room for just one about xx.json.
    EXPECT_EQ(Localization::GetTranslation("OK", "xx"), "");
    EXPECT_EQ(Localization::GetTranslation("OK", "notes"), "");
    // The order follows the lookups: en was asked for before xx.
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"[Localization] " + (dir / "en.json").string() + ": term Count is not a text",
                                        "[Localization] " + (dir / "xx.json").string() + " is not a JSON object of terms"}));

    // A chosen language whose table can't be read is not taken.
    engine::PlayerPrefs::SetString("InterfaceLanguage", "xx");
    // The table of xx already failed above, so this finds none without reading the file again.
    Localization::UseChosenLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "The chosen language xx has no table"));
    // Reset does not touch preferences, so the key is removed here to keep it from later tests.
    engine::PlayerPrefs::DeleteKey("InterfaceLanguage");
    fs::remove_all(dir);
}

TEST_F(LocalizationTest, MissingFolderIsReported) {
    engine::LogCapture capture;
    EXPECT_FALSE(Localization::Load("/nonexistent/terms"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "No term tables"));
    // The failed Load still counts as loaded, so this lookup does not fall back to the default
    // terms folder.
    EXPECT_EQ(Localization::GetTranslation("OK"), "");
}

}  // namespace
}  // namespace platform
