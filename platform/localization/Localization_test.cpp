#include "platform/localization/Localization.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace platform {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, ShippedEnglishTableHasTheTermsByFullKey) {
    ASSERT_TRUE(Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms"));
    EXPECT_EQ(Localization::GetTranslation("OK"), "OK");
    EXPECT_FALSE(Localization::GetTranslation("Tutorial/Tutorial_Heart").empty());
    EXPECT_EQ(Localization::GetTranslation("Tutorial_Heart"), "");  // the category is part of the key
    EXPECT_EQ(Localization::GetTranslation("NoSuchTerm"), "");
}

TEST_F(LocalizationTest, LanguageSwitchChangesLookupsAndTellsListeners) {
    Localization::SetTerms("en", {{"OK", "OK"}});
    Localization::SetTerms("fr", {{"OK", "D'accord"}});
    int raised = 0;
    auto c = Localization::OnLocalize().Connect([&] { ++raised; });
    Localization::SetCurrentLanguage("fr");
    Localization::SetCurrentLanguage("fr");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Localization::GetTranslation("OK"), "D'accord");
    EXPECT_EQ(Localization::GetTranslation("OK", "en"), "OK");
    EXPECT_EQ(Localization::GetTranslation("OK", "ja"), "");
}

TEST_F(LocalizationTest, MissingFolderIsReported) {
    engine::LogCapture capture;
    EXPECT_FALSE(Localization::Load("/nonexistent/terms"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "No term tables"));
    EXPECT_EQ(Localization::GetTranslation("OK"), "");
}

}  // namespace
}  // namespace platform
