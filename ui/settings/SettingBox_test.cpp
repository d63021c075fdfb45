// The settings box and its language box on the real settings page.
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "meta/services/ServiceAPI.h"
#include "meta/settings/SettingController.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "platform/web/WebView.h"
#include "ui/GameServiceHooks.h"
#include "ui/settings/UI_LanguageBox.h"
#include "ui/settings/UI_SettingBox.h"
#include "ui/testing/ScreenFixture.h"

namespace {

// Stands in for the screen: it reports a fixed height in pixels and keeps the last scale it was
// handed. The scale starts at 1, so a test can tell "left alone" from "scaled down".
class ScreenHeight : public IRenderScaleTarget {
public:
    explicit ScreenHeight(int h) : height(h) {}
    int ScreenHeightPixels() const override { return height; }
    void SetRenderScale(float s) override { scale = s; }
    int height;
    float scale = 1.f;
};

// Boots the real page with the settings box open over known stored values: sensitivity 60 and
// effect level 1. The tests press the box's own controls and read back what reached
// SettingController, the palettes and the recorded events.
class SettingBoxTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The settings cache is static and outlives a test, so it is dropped before the values
        // below are stored. They in turn must be stored before the box is shown, because showing
        // it reads them.
        SettingController::ResetCacheForTests();
        SettingController::SetRenderScaleTarget(&screen);
        platform::WebView::ResetRecord();
        // The actions are static too. They are emptied here so that a test sees just the ones it
        // installs, and TearDown puts the default ones back.
        UI_SettingBox::actions = {};
        // The slot captures this fixture, so it has to be disconnected before the fixture is gone.
        // Showing the box may already add events, which is why the tests clear the list before
        // they count.
        changes = SettingController::OnSettingChange.Connect([this](BoolSetting s, bool on) { events.push_back({s, on}); });
        SettingController::SetSetting(IntSetting::SensitiveInt, 60);
        SettingController::SetSetting(IntSetting::VFXInt, 1);
        Boot();
        ShowOverlay(UI_SettingBox::kPage);
        box = world.FindObjectsOfType<UI_SettingBox>(true).front();
        languages = world.FindObjectsOfType<UI_LanguageBox>(true).front();
    }
    void TearDown() override {
        changes.Disconnect();
        UI_SettingBox::actions = UI_SettingBox::DefaultActions();
        // The target points at a member of this fixture and would dangle after the test if it
        // stayed set.
        SettingController::SetRenderScaleTarget(nullptr);
        SettingController::ResetCacheForTests();
        ScreenFixture::TearDown();
    }
    bool Live(const char* page) { return views->IsOverPageLive(page, false); }
    // A preset counts as lit when its control holds the very palette object the box uses for "on";
    // pointers are compared, not colours.
    bool Lit(engine::Ref<ZelkorGames::PaletteControl>& control) { return control->palette.get() == box->paletteColorOn; }
    std::string Shown(engine::ui::Text* text) { return text->text(); }

    // Taller than 1100 pixels, so that switching the graphics setting on has to give a scale below
    // 1.
    ScreenHeight screen{1500};
    engine::Connection changes;
    std::vector<std::pair<BoolSetting, bool>> events;
    UI_SettingBox* box = nullptr;
    UI_LanguageBox* languages = nullptr;
};

TEST_F(SettingBoxTest, ShowingTheBoxShowsTheStoredSettings) {
    ASSERT_TRUE(Live(UI_SettingBox::kPage));
    EXPECT_TRUE(box->musicToggle->isOn() && box->sfxToggle->isOn() && box->vibratorToggle->isOn());
    EXPECT_TRUE(box->arrowHintToggle->isOn() && box->graphicToggle->isOn());
    EXPECT_FLOAT_EQ(box->sensitiveSlider->value(), 0.6f);
    EXPECT_EQ(Shown(box->sensitiveValueText.get()), "60%");
    EXPECT_TRUE(Lit(box->paletteSensitiveHigh));
    ASSERT_EQ(box->paletteVFX.size(), 3u);
    EXPECT_EQ(std::vector<bool>({Lit(box->paletteVFX[0]), Lit(box->paletteVFX[1]), Lit(box->paletteVFX[2])}),
              std::vector<bool>({false, true, false}));
    // The term's key is compared, not the translated text, so a reworded translation does not
    // break the test.
    EXPECT_EQ(box->languageLabel->Term(), "Language/en");
    EXPECT_EQ(Shown(box->versionText.get()), "1.0.0-LinuxPlayer");

    // A switch stored off is shown off, and showing writes it back as the player would have.
    SettingController::SetSetting(BoolSetting::Music, false);
    SettingController::SetSetting(IntSetting::VFXInt, 7);
    // Drops the event of storing Music as off above, so what remains comes from RefreshView alone.
    events.clear();
    box->RefreshView();
    EXPECT_FALSE(box->musicToggle->isOn());
    // One event, for the switch that went from on to off. The value was already stored as off, so
    // the event reports a write and not a changed value; the four switches that stay on report
    // nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(BoolSetting::Music, false));
    // An effect level outside 0 to 2 lights none of the three.
    EXPECT_FALSE(Lit(box->paletteVFX[0]) || Lit(box->paletteVFX[1]) || Lit(box->paletteVFX[2]));
}

TEST_F(SettingBoxTest, SwitchesWriteTheirSettings) {
    // Pointers to members let one loop drive all five switches. Each starts on, so switching it
    // off is a real change and must give exactly one event.
    const struct {
        engine::Ref<engine::ui::Toggle> UI_SettingBox::*toggle;
        BoolSetting setting;
    } cases[] = {
        {&UI_SettingBox::sfxToggle, BoolSetting::SFX},
        {&UI_SettingBox::musicToggle, BoolSetting::Music},
        {&UI_SettingBox::vibratorToggle, BoolSetting::Vibration},
        {&UI_SettingBox::arrowHintToggle, BoolSetting::ArrowHint},
        {&UI_SettingBox::graphicToggle, BoolSetting::GraphicLevel},
    };
    for (const auto& c : cases) {
        events.clear();
        (box->*c.toggle)->SetIsOn(false);
        EXPECT_FALSE(SettingController::GetSetting(c.setting)) << ToString(c.setting);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ToString(c.setting), -1), 0) << ToString(c.setting);
        ASSERT_EQ(events.size(), 1u) << ToString(c.setting);
        EXPECT_EQ(events[0], std::make_pair(c.setting, false));
    }
    // The graphics switch re-applies the render scale at once: off leaves it, on fits 1100 of 1500 pixels.
    EXPECT_FLOAT_EQ(screen.scale, 1.f);
    box->graphicToggle->SetIsOn(true);
    // The scale is 1100 / 1500, about 0.733. The graphics row comes last in the table and left the
    // switch off, so switching it on here is a change again.
    EXPECT_FLOAT_EQ(screen.scale, 1100.f / 1500.f);
}

TEST_F(SettingBoxTest, SensitivityReadsWholePercentsAndLightsItsPreset) {
    enum Preset { Mid, High, Custom };
    const struct {
        float value;
        int percent;
        Preset lit;
    } cases[] = {
        {0.355f, 36, Custom},  // 35.5 goes to the even 36
        {0.345f, 34, Custom},  // 34.5 goes to the even 34
        {0.35f, 35, Mid},
        {0.6f, 60, High},
        {0.5f, 50, Custom},
    };
    for (const auto& c : cases) {
        // Setting the slider must do everything a drag does: store the rounded percent, rewrite
        // the label and pick the preset. 35 lights Mid, 60 lights High and any other value in the
        // table lights Custom.
        box->sensitiveSlider->SetValue(c.value);
        EXPECT_EQ(SettingController::GetSetting(IntSetting::SensitiveInt), c.percent) << c.value;
        EXPECT_EQ(Shown(box->sensitiveValueText.get()), std::to_string(c.percent) + "%");
        EXPECT_EQ(Lit(box->paletteSensitiveMid), c.lit == Mid) << c.value;
        EXPECT_EQ(Lit(box->paletteSensitiveHigh), c.lit == High) << c.value;
        EXPECT_EQ(Lit(box->paletteSensitiveCustom), c.lit == Custom) << c.value;
    }
    // The last row left 50 stored, so both presses below have to change the value to pass.
    box->btnSensitiveMid->Press();
    EXPECT_EQ(SettingController::GetSetting(IntSetting::SensitiveInt), 35);
    box->btnSensitiveHigh->Press();
    EXPECT_EQ(SettingController::GetSetting(IntSetting::SensitiveInt), 60);
    // Custom lights only its own palette; the slider and the stored value stay.
    box->btnSensitiveCustom->Press();
    EXPECT_EQ(SettingController::GetSetting(IntSetting::SensitiveInt), 60);
    EXPECT_FLOAT_EQ(box->sensitiveSlider->value(), 0.6f);
    EXPECT_TRUE(Lit(box->paletteSensitiveCustom));
    // 60 is still stored, the value that lights High when the slider reaches it, yet after the
    // press on Custom High must be dark.
    EXPECT_FALSE(Lit(box->paletteSensitiveMid) || Lit(box->paletteSensitiveHigh));
}

TEST_F(SettingBoxTest, EffectLevelButtons) {
    // The stored level is 1 at the start, so the order 0, 2, 1 makes each press a change.
    // Beginning with 1 would pass even if the button did nothing.
    for (int level : {0, 2, 1}) {
        box->btnVFX[level]->Press();
        EXPECT_EQ(SettingController::GetSetting(IntSetting::VFXInt), level);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Lit(box->paletteVFX[i]), i == level) << level << " " << i;
    }
}

TEST_F(SettingBoxTest, ButtonsOpenTheirPagesAndLinks) {
    // The social pages are the start-up's outside links, opened in the browser stand-in.
    UI_SettingBox::DefaultActions().openDiscord();
    ASSERT_EQ(platform::WebView::opened().size(), 1u);
    EXPECT_EQ(platform::WebView::opened()[0].url, ServiceAPI::links.discord);
    // Forgets the Discord page, so that the count of two further down covers just the privacy
    // policy and the service terms.
    platform::WebView::ResetRecord();

    // The actions below hold a reference to this local list. They are replaced in TearDown, and
    // nothing presses a button between the end of the test and then.
    std::vector<std::string> opened;
    UI_SettingBox::actions.openFacebook = [&] { opened.push_back("facebook"); };
    UI_SettingBox::actions.openTwitter = [&] { opened.push_back("twitter"); };
    UI_SettingBox::actions.openDiscord = [&] { opened.push_back("discord"); };
    UI_SettingBox::actions.createUserReport = [&] { opened.push_back("report"); };
    box->scFacbookBtn->Press();
    box->scTwitterBtn->Press();
    box->scDiscordBtn->Press();
    box->reportBtn->Press();
    EXPECT_EQ(opened, (std::vector<std::string>{"facebook", "twitter", "discord", "report"}));

    // These two buttons do not go through the replaceable actions; they open their addresses in
    // the web view directly.
    box->btnPrivacyPolicy->Press();
    box->btnServiceTerms->Press();
    ASSERT_EQ(platform::WebView::opened().size(), 2u);
    EXPECT_EQ(platform::WebView::opened()[0].url, box->privacyPolicyUrl);
    EXPECT_EQ(platform::WebView::opened()[1].url, box->serviceTermsUrl);

    for (const char* page : {"Credit", "CloudSave"}) {
        (std::string(page) == "Credit" ? box->creditBtn : box->btnCloudSaveBtn)->Press();
        Frames(5);
        EXPECT_TRUE(Live(page)) << page;
        // Each page is left again before the next button is pressed, and the frames give the view
        // system time to finish the change.
        views->LeaveOverlayViewPage(page);
        Frames(5);
    }
    box->languageSettingBtn->Press();
    Frames(5);
    EXPECT_TRUE(languages->gameObject()->activeInHierarchy());
    // The language box is still open here, so this also shows that the back button closes the
    // settings page from that state.
    box->backBtn->Press();
    Frames(5);
    EXPECT_FALSE(Live(UI_SettingBox::kPage));
}

TEST_F(SettingBoxTest, FourQuickTapsOnTheHiddenButtonOpenTheDebugger) {
    int opened = 0;
    UI_SettingBox::actions.openMediationDebugger = [&] { ++opened; };
    // Taps with the idle seconds before each; a burst closes after 0.25 s without a tap.
    const struct {
        // The first gap is 0, so no idle frame comes before the first tap. Four taps split 2 and 2
        // by a long gap open nothing, six in one burst open once, and two bursts of four open
        // twice.
        std::vector<float> gaps;
        int opens;
    } cases[] = {
        {{0.f, 0.1f, 0.1f}, 0},
        {{0.f, 0.1f, 0.1f, 0.1f}, 1},
        {{0.f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, 1},
        {{0.f, 0.1f, 0.4f, 0.1f}, 0},
        {{0.f, 0.1f, 0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.1f}, 2},
    };
    for (const auto& c : cases) {
        opened = 0;
        for (float gap : c.gaps) {
            if (gap > 0.f) Frame(gap);
            box->debugBtn->Press();
            // Each tap takes a frame of its own, which adds to the next gap: 0.2 becomes 0.22 s
            // and stays within the burst, 0.4 becomes 0.42 s and ends it.
            Frame(0.02f);
        }
        // 0.6 s without a tap closes the last burst, so the count is final and the next case
        // starts with no taps pending.
        Frames(3, 0.2f);
        EXPECT_EQ(opened, c.opens) << c.gaps.size() << " taps";
    }
}

// In the game the hidden button opens the ad network's mediation debugger.
TEST_F(SettingBoxTest, TheGamesHiddenButtonOpensTheMediationDebugger) {
    // SetUp emptied the actions, so the game's own have to be installed before the button can
    // reach the ad network.
    InstallGameServiceHooks();
    // The test compares against the count so far and does not rely on it starting at zero.
    const int before = Network().MediationDebuggerShown();
    for (int i = 0; i < 4; ++i) {
        box->debugBtn->Press();
        Frame(0.02f);
    }
    Frames(3, 0.2f);
    EXPECT_EQ(Network().MediationDebuggerShown(), before + 1);
}

TEST_F(SettingBoxTest, LanguageButtonsSwitchTheLanguageAndCloseTheBox) {
    ASSERT_EQ(languages->buttons.size(), 9u);
    // In the order of the box's buttons, so buttons[i] must select codes[i].
    const std::string codes[] = {"en", "zh-TW", "zh-CN", "ja", "ko", "es", "vi", "pt", "ru"};
    for (std::size_t i = 0; i < 9; ++i) {
        // A pick closes the language box, so it has to be opened again in each round.
        box->languageSettingBtn->Press();
        Frames(5);
        ASSERT_TRUE(languages->buttons[i]) << i;
        languages->buttons[i]->Press();
        Frames(5);
        EXPECT_EQ(platform::Localization::CurrentLanguage(), codes[i]);
        EXPECT_EQ(languages->languageLabel->Term(), "Language/" + codes[i]);
        EXPECT_FALSE(languages->gameObject()->activeInHierarchy()) << codes[i];
    }
    // The settings box names the language on its next show.
    box->RefreshView();
    EXPECT_EQ(box->languageLabel->Term(), "Language/ru");

    // The language in use, picked again, is still set and closes the box; leave changes nothing.
    box->languageSettingBtn->Press();
    Frames(5);
    // Index 8 is Russian, the last one picked in the loop and so the language in use.
    languages->buttons[8]->Press();
    Frames(5);
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ru");
    EXPECT_FALSE(languages->gameObject()->activeInHierarchy());
    box->languageSettingBtn->Press();
    Frames(5);
    languages->leave->Press();
    Frames(5);
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ru");
    EXPECT_FALSE(languages->gameObject()->activeInHierarchy());
}

TEST_F(SettingBoxTest, TheChosenLanguageComesBackAtTheNextStart) {
    box->languageSettingBtn->Press();
    Frames(5);
    // SetLanguage takes the language's name, not its code; this name stands for zh-TW.
    languages->SetLanguage("Chinese (Traditional)");
    // The box's own label names the language now in use at once.
    EXPECT_EQ(box->languageLabel->shownText(), platform::Localization::GetTranslation("Language/zh-TW"));
    EXPECT_EQ(languages->languageLabel->shownText(), platform::Localization::GetTranslation("Language/zh-TW"));
    // Reset and Load play the part of a new start. The language is back to English until
    // UseChosenLanguage applies the choice that was kept.
    platform::Localization::Reset();
    platform::Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms");
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "en");
    platform::Localization::UseChosenLanguage();
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "zh-TW");

    // Without a label the box still switches; a name it does not offer changes nothing.
    languages->languageLabel = {};
    languages->SetLanguage("Korean");
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ko");
    // French is not among the names offered, so Korean stays in use.
    languages->SetLanguage("French");
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ko");
}

}  // namespace
