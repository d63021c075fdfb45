// Computed texts through localised texts, combined terms and the language's font prefix.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/common/FontMatCorrector.h"
#include "ui/common/LocalizeExtensions.h"
#include "ui/common/LocalizeStringCombine.h"

namespace {

using platform::Localization;
using platform::Localize;

// Gives each test a fresh world and two languages. "Claim" and "AutoClose" exist only in English,
// which the tests of missing translations build on.
class LocalizationGlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        Localization::SetTerms("en", {{"Param", "{[Param]}"},
                                      {"Language/TMPFont", "DejaVuSans"},
                                      {"Hard", "Hard"},
                                      {"Claim", "Claim"},
                                      {"AutoClose", "Closes in {[time]}"}});
        Localization::SetTerms("ja", {{"Param", "{[Param]}"}, {"Language/TMPFont", "NotoSansCJK"}, {"Hard", "難しい"}});
    }
    // The terms and the current language are static state, so without the reset they would carry
    // over into the next test.
    void TearDown() override { Localization::Reset(); }
    engine::ui::Text* Text(const char* name) {
        auto* go = world.CreateGameObject(name);
        return go->AddComponent<engine::ui::Text>();
    }
    engine::World world;
};

TEST_F(LocalizationGlueTest, SetTextShowsTheTextAndKeepsItThroughALanguageChange) {
    auto* text = Text("label");
    auto* localize = text->gameObject()->AddComponent<Localize>();
    localize->termPrefix = "<b>";
    localize->termSuffix = "</b>";
    LocalizeExtensions::SetText(localize, "120 / 300");
    EXPECT_EQ(localize->Term(), "Param");
    EXPECT_EQ(text->text(), "<b>120 / 300</b>");
    // "Param" is the bare placeholder in both languages, so the switch renders the same parameter
    // again and the text survives.
    Localization::SetCurrentLanguage("ja");
    EXPECT_EQ(text->text(), "<b>120 / 300</b>");
    // A term with its own placeholder takes the named parameter.
    localize->termPrefix = localize->termSuffix = "";
    // The manager is used without a null check and is not added by hand here: the calls above must
    // already have left one on the object.
    localize->gameObject()->GetComponent<platform::LocalizationParamsManager>()->SetParameterValue("time", "5", false);
    Localization::SetCurrentLanguage("en");
    localize->SetTerm("AutoClose");
    EXPECT_EQ(text->text(), "Closes in 5");
    // An unknown term is shown as its own key.
    localize->SetTerm("NoSuchTerm");
    EXPECT_EQ(text->text(), "NoSuchTerm");
}

// Checks the returned string alone. In Japanese "DejaVuSans Outline" becomes "NotoSansCJK
// Outline": only the font's name is swapped and the style's name stays.
TEST_F(LocalizationGlueTest, PrefixNamesTheLanguagesFontAndTheMatchingMaterial) {
    auto* text = Text("t");
    text->SetMaterial("DejaVuSans Outline");
    EXPECT_EQ(FontMatCorrector::GetPrefix(text), "<font=\"DejaVuSans\" material=\"DejaVuSans Outline\">");
    Localization::SetCurrentLanguage("ja");
    EXPECT_EQ(FontMatCorrector::GetPrefix(text), "<font=\"NotoSansCJK\" material=\"NotoSansCJK Outline\">");
    text->SetMaterial("Glow");  // no font name in it: kept as it is
    EXPECT_EQ(FontMatCorrector::GetPrefix(text), "<font=\"NotoSansCJK\" material=\"Glow\">");
}

TEST_F(LocalizationGlueTest, AutoCorrectorWrapsEveryTranslationInTheLanguagesFont) {
    auto* text = Text("t");
    text->SetMaterial("DejaVuSans");
    auto* localize = text->gameObject()->AddComponent<Localize>();
    // Localize has to be on the object first. The corrector looks for it once, in Awake, and
    // without it would neither subscribe nor wrap anything.
    text->gameObject()->AddComponent<AutoFontMatCorrector>();
    localize->SetTerm("Hard");
    EXPECT_EQ(text->text(), "<font=\"DejaVuSans\" material=\"DejaVuSans\">Hard</font>");
    // The new prefix must be in place when the translation is written, or the Japanese text would
    // still name the old font.
    Localization::SetCurrentLanguage("ja");
    EXPECT_EQ(text->text(), "<font=\"NotoSansCJK\" material=\"NotoSansCJK\">難しい</font>");
}

TEST_F(LocalizationGlueTest, CombinedTermsRenderOncePerLanguage) {
    auto* text = Text("combined");
    // Parts are joined without a separator, and "Untranslated", which has no term, appears as its
    // key.
    EXPECT_EQ(LocalizeStringCombine::Combine(text, {"Hard", "Untranslated"}, false), "HardUntranslated");
    // An empty list with the prefix asked for gives the opening tag alone, with no closing
    // "</font>".
    EXPECT_EQ(LocalizeStringCombine::Combine(text, {}, true), "<font=\"DejaVuSans\" material=\"\">");
    // A term empty in the language asked about is written as its key.
    EXPECT_EQ(LocalizeStringCombine::Combine(text, {"Claim"}, false, "ja"), "Claim");

    auto* go = world.CreateGameObject("c");
    // Kept inactive while the fields are set, so the first render on activation already sees the
    // terms and the prefix switch.
    go->SetActive(false);
    auto* t = go->AddComponent<engine::ui::Text>();
    auto* combine = go->AddComponent<LocalizeStringCombine>();
    combine->needFontMatPrefix = false;
    combine->terms = {"Hard", "Claim"};
    go->SetActive(true);
    EXPECT_EQ(t->text(), "HardClaim");
    // Serves as a marker: a render on the next activation would overwrite it with "HardClaim".
    t->SetText("changed");
    go->SetActive(false);
    go->SetActive(true);  // same language: nothing renders
    EXPECT_EQ(t->text(), "changed");
    // A real language change does render again: "Hard" has a Japanese translation, while "Claim"
    // has none and stays "Claim".
    Localization::SetCurrentLanguage("ja");
    EXPECT_EQ(t->text(), "難しいClaim");
}

}  // namespace
