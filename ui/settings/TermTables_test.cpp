// The nine interface languages: every English term has a translation in each table, with the same
// placeholders, and the settings box drawn in Japanese and in Russian finds a glyph for every character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/TextEngine.h"
#include "engine/render/ui/UiAtlas.h"
#include "engine/ui/Image.h"
#include "meta/settings/SettingController.h"
#include "platform/localization/Localization.h"
#include "ui/settings/UI_LanguageBox.h"
#include "ui/settings/UI_SettingBox.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

// Parsing runs without exceptions: a missing or broken file gives a discarded value, which is not
// an object, so the callers' is_object checks report it.
nlohmann::json Table(const std::string& code) {
    std::ifstream in(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms/" + code + ".json");
    return nlohmann::json::parse(in, nullptr, false);
}

// The "{[name]}" parameters and "<sprite=N>" glyphs of a text.
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset ignores the order, since a translation may move its placeholders, but still
    // counts repeats: a text that uses one twice needs it twice in each language.
    std::multiset<std::string> out;
    for (const auto& [open, close] : {std::pair<const char*, const char*>{"{[", "]}"}, {"<sprite=", ">"}}) {
        for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
            const auto end = text.find(close, at);
            if (end == std::string::npos) break;
            // Cuts out the placeholder with both its brackets. For "{[name]}" at 0 the closing
            // pair is found at 6, so the length is 6 + 2 - 0 = 8.
            out.insert(text.substr(at, end + std::string(close).size() - at));
        }
    }
    return out;
}

TEST(TermTables, EveryEnglishTermIsInEachLanguage) {
    const nlohmann::json english = Table("en");
    ASSERT_TRUE(english.is_object());
    for (const auto& language : UI_LanguageBox::Languages()) {
        const nlohmann::json table = Table(language.code);
        ASSERT_TRUE(table.is_object()) << language.code;
        for (const auto& [key, text] : english.items()) {
            auto it = table.find(key);
            // A missing key, a value that is not a string and an empty string all count as
            // lacking. The loop goes on after a failure, so one run names each gap. Extra keys in
            // a translation are not noticed, as just the English ones are walked.
            if (it == table.end() || !it->is_string() || it->get<std::string>().empty()) {
                ADD_FAILURE() << language.code << " lacks " << key << " (tools/missing_terms.py lists them all)";
                continue;
            }
            EXPECT_EQ(Placeholders(it->get<std::string>()), Placeholders(text.get<std::string>())) << language.code << " " << key;
        }
    }
}

// Draws nothing to a screen: the real page is booted, and its texts are laid out by the text
// engine, which counts the characters it has no glyph for.
class SettingBoxGlyphsTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SettingController::ResetCacheForTests();
        SettingController::SetSetting(IntSetting::SensitiveInt, 60);
        SettingController::SetSetting(IntSetting::VFXInt, 1);
        Boot();
    }
    void TearDown() override {
        SettingController::ResetCacheForTests();
        ScreenFixture::TearDown();
    }
    // Every character of every text on screen, as the renderer's text engine lays it out.
    void ExpectEveryGlyph(const std::string& language) {
        engine::render::ui::UiAtlas atlas(2048);
        engine::render::ui::TextEngine engineText(atlas, engine::render::ui::SpriteLibrary::Shared());
        // Sprites all get the same dummy region, because only the fonts' glyphs matter here and no
        // picture has to be loaded into the atlas.
        engineText.SetSpriteRegions([](const engine::ui::Sprite*) { return engine::render::ui::AtlasRegion{0, 0, 8, 8}; });
        // Without the CJK font the glyph counts would mean nothing. A failed ASSERT leaves just
        // this helper, and the calling test carries on.
        ASSERT_TRUE(engineText.FaceAvailable(engine::render::ui::TextEngine::CjkRegular)) << "fonts-noto-cjk is not installed";
        int texts = 0;
        for (engine::ui::Text* text : world.FindObjectsOfType<engine::ui::Text>(false)) {
            if (text->text().empty()) continue;
            engine::render::ui::TextLayout layout;
            engineText.Layout(engine::render::ui::TextSettings::Of(*text, 1.f), layout);
            EXPECT_EQ(layout.missingGlyphs, 0) << language << ": " << text->gameObject()->name() << " \"" << text->text() << "\"";
            ++texts;
        }
        // Guards against an empty pass: with no texts found, the loop above would check nothing
        // and still succeed.
        EXPECT_GT(texts, 20) << language;
    }
};

TEST_F(SettingBoxGlyphsTest, JapaneseAndRussianHaveEveryGlyph) {
    // The pictures go to TUNEWAY_UI_PREVIEW_DIR when it is set, else to the test's temporary folder.
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    const std::string folder = dir ? dir : ::testing::TempDir();
    ShowOverlay(UI_SettingBox::kPage);
    auto* box = world.FindObjectsOfType<UI_SettingBox>(true).front();
    for (const char* language : {"ja", "ru"}) {
        platform::Localization::SetCurrentLanguage(language);
        // The box is refreshed after the language changes and given two frames, so that the texts
        // checked are those of the new language.
        box->RefreshView();
        Frames(2);
        ExpectEveryGlyph(language);
        std::string error;
        // A picture that cannot be written is only reported on the console; the test's result
        // rests on the glyphs.
        if (!ui_testing::WritePagePng(world, 1080, 1920, folder + "/SettingWindow_" + language + ".png", error))
            std::cout << "no picture: " << error << "\n";
        box->languageSettingBtn->Press();
        Frames(5);
        ExpectEveryGlyph(std::string(language) + " language box");
        if (!ui_testing::WritePagePng(world, 1080, 1920, folder + "/LanguageBox_" + language + ".png", error))
            std::cout << "no picture: " << error << "\n";
        // Closes the language box, so that the next language's first picture shows the settings
        // box by itself.
        world.FindObjectsOfType<UI_LanguageBox>(true).front()->leave->Press();
        Frames(5);
    }
}

}  // namespace
