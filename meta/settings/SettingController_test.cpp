/*
 * Checks the settings against a fresh in-memory store, partly through the controller and partly by
 * reading or writing the stored numbers directly, which shows what is stored and what is only
 * cached. The cases cover defaults, caching, first-run values, change events and the render scale.
 * Two further tests follow a switch into the audio hooks and into the cloud save's snapshot. Since
 * the controller's state is static, each test starts from its own FreshState.
 */
#include "meta/settings/SettingController.h"

#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "game/audio/AudioController.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/testing/FreshState.h"

namespace {

using engine::PlayerPrefs;

class SettingControllerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the store and the caches are reset
    // before every body and cached values do not leak from one test into the next.
    meta_testing::FreshState fresh_;
};

TEST_F(SettingControllerTest, EverySwitchIsOnByDefaultAndStoredUnderItsName) {
    const std::pair<BoolSetting, const char*> switches[] = {
        {BoolSetting::SFX, "SFX"},           {BoolSetting::Music, "Music"},
        {BoolSetting::Vibration, "Vibration"}, {BoolSetting::Sensitive, "Sensitive"},
        {BoolSetting::GraphicLevel, "GraphicLevel"}, {BoolSetting::ArrowHint, "ArrowHint"},
    };
    for (auto [setting, key] : switches) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(SettingController::GetSetting(setting));
        EXPECT_FALSE(PlayerPrefs::HasKey(key));  // reading stores nothing
        SettingController::SetSetting(setting, false);
        // The fallback of -7 is a value no switch stores, so a missing key cannot pass for a
        // stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -7), 0);
        SettingController::SetSetting(setting, true);
        EXPECT_EQ(PlayerPrefs::GetInt(key, -7), 1);
    }
    SettingController::SetSetting(IntSetting::SensitiveInt, 44);
    SettingController::SetSetting(IntSetting::VFXInt, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SensitiveInt"), 44);
    EXPECT_EQ(PlayerPrefs::GetInt("VFXInt", -7), 0);
}

TEST_F(SettingControllerTest, FirstReadIsCachedForTheRun) {
    // Written straight to the store before the first read, so the controller finds these values
    // when it fills its cache.
    PlayerPrefs::SetInt("Music", 0);
    PlayerPrefs::SetInt("VFXInt", 3);
    EXPECT_FALSE(SettingController::GetSetting(BoolSetting::Music));
    EXPECT_EQ(SettingController::GetSetting(IntSetting::VFXInt), 3);
    // A change behind the controller's back (a cloud-save download) is seen only after the next start.
    PlayerPrefs::SetInt("Music", 1);
    PlayerPrefs::SetInt("VFXInt", 1);
    EXPECT_FALSE(SettingController::GetSetting(BoolSetting::Music));
    EXPECT_EQ(SettingController::GetSetting(IntSetting::VFXInt), 3);
    // Dropping the caches stands in for a new start: the next reads go to the store again and find
    // the 1 written to each key above.
    SettingController::ResetCacheForTests();
    EXPECT_TRUE(SettingController::GetSetting(BoolSetting::Music));
    EXPECT_EQ(SettingController::GetSetting(IntSetting::VFXInt), 1);
}

TEST_F(SettingControllerTest, StoredSwitchValueOtherThanOneReadsOff) {
    PlayerPrefs::SetInt("ArrowHint", 2);
    EXPECT_FALSE(SettingController::GetSetting(BoolSetting::ArrowHint));
    // Nothing is stored under this name, so the read gives the unset mark.
    EXPECT_EQ(SettingController::GetSetting(IntSetting::SensitiveInt), -1);
}

// One start-up: what the store holds before Init and what it must hold after. -100 means that the
// key is not written at all, which keeps it apart from -1, a number that one case really stores.
struct InitCase {
    const char* name;
    engine::RuntimePlatform platform;
    int storedSensitive;  // -100: no stored "Sensitive"
    int storedSensitiveInt;
    int storedVfx;
    int expectSensitiveInt;
    int expectVfx;
};

TEST_F(SettingControllerTest, InitFillsFirstValuesOnlyWhereNoneIsStored) {
    // In the first case Sensitive is missing and so on, which gives 60, and the desktop gives 2
    // for VFXInt. The last case has Sensitive off, yet its stored 50 wins over 35, and its stored
    // 0 is kept because only negative numbers count as unset.
    const InitCase cases[] = {
        {"fresh desktop", engine::RuntimePlatform::LinuxPlayer, -100, -100, -100, 60, 2},
        {"fresh android", engine::RuntimePlatform::Android, -100, -100, -100, 60, 1},
        {"sensitive off", engine::RuntimePlatform::LinuxPlayer, 0, -100, -100, 35, 2},
        {"stored -1 counts as unset", engine::RuntimePlatform::Android, 1, -1, -1, 60, 1},
        {"stored values kept", engine::RuntimePlatform::LinuxPlayer, 0, 50, 0, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own fresh state, or the numbers cached by the case before would hide
        // the stored ones. It must come before SetPlatform, because its constructor sets the
        // desktop platform.
        meta_testing::FreshState fresh;
        engine::Application::SetPlatform(c.platform);
        if (c.storedSensitive != -100) PlayerPrefs::SetInt("Sensitive", c.storedSensitive);
        if (c.storedSensitiveInt != -100) PlayerPrefs::SetInt("SensitiveInt", c.storedSensitiveInt);
        if (c.storedVfx != -100) PlayerPrefs::SetInt("VFXInt", c.storedVfx);
        SettingController controller;
        controller.Init();
        EXPECT_EQ(SettingController::GetSetting(IntSetting::SensitiveInt), c.expectSensitiveInt);
        EXPECT_EQ(SettingController::GetSetting(IntSetting::VFXInt), c.expectVfx);
        // Reading the store as well shows that Init saved the first values and did not only cache
        // them.
        EXPECT_EQ(PlayerPrefs::GetInt("SensitiveInt"), c.expectSensitiveInt);
        EXPECT_EQ(PlayerPrefs::GetInt("VFXInt"), c.expectVfx);
    }
}

TEST_F(SettingControllerTest, SwitchChangesRaiseTheEventEvenWithoutChange) {
    std::vector<std::pair<BoolSetting, bool>> seen;
    auto c = SettingController::OnSettingChange.Connect([&](BoolSetting s, bool on) { seen.emplace_back(s, on); });
    int intEvents = 0;
    auto ci = SettingController::OnIntSettingChange.Connect([&](IntSetting, int) { ++intEvents; });

    SettingController::SetSetting(BoolSetting::Vibration, true);  // already on
    // Music starts on by default, so the first switch returns false and the second returns true.
    EXPECT_FALSE(SettingController::SwitchSetting(BoolSetting::Music));
    EXPECT_TRUE(SettingController::SwitchSetting(BoolSetting::Music));
    SettingController::SetSetting(IntSetting::VFXInt, 0);

    const std::vector<std::pair<BoolSetting, bool>> expected{
        {BoolSetting::Vibration, true}, {BoolSetting::Music, false}, {BoolSetting::Music, true}};
    EXPECT_EQ(seen, expected);
    // Setting VFXInt above raised nothing, although a handler was connected.
    EXPECT_EQ(intEvents, 0);
    EXPECT_EQ(SettingController::GetSetting(IntSetting::VFXInt), 0);
}

// A screen whose height the test chooses and which remembers the last scale it was given.
struct FakeScreen : IRenderScaleTarget {
    int height = 0;
    float scale = 1.f;
    int sets = 0;
    int ScreenHeightPixels() const override { return height; }
    void SetRenderScale(float s) override {
        scale = s;
        ++sets;
    }
};

TEST_F(SettingControllerTest, AutoSetRenderScaleOnlyShrinksTallScreens) {
    struct Case {
        int height;
        bool graphicLevel;
        float expectScale;  // 1: untouched
    };
    // With the switch on the target is 1100: a height of 1500 shrinks to about 0.73, while 1100
    // equals the target and is left alone. With it off the target is 1800, so 1500 stays untouched
    // and 2400 shrinks to 0.75.
    const Case cases[] = {
        {1000, true, 1.f}, {1000, false, 1.f}, {1500, true, 1100.f / 1500.f}, {1500, false, 1.f},
        {1100, true, 1.f}, {2400, false, 1800.f / 2400.f},
    };
    FakeScreen screen;
    SettingController::SetRenderScaleTarget(&screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        screen.height = c.height;
        // Back to 1 before each case, so that an untouched scale is told apart from one left by
        // the case before.
        screen.scale = 1.f;
        SettingController::SetSetting(BoolSetting::GraphicLevel, c.graphicLevel);
        SettingController::AutoSetRenderScale();
        EXPECT_FLOAT_EQ(screen.scale, c.expectScale);
    }
    // The controller keeps a plain pointer in a static member, so it has to be cleared before the
    // local screen goes out of scope. The call after it covers the case of no target.
    SettingController::SetRenderScaleTarget(nullptr);
    EXPECT_NO_THROW(SettingController::AutoSetRenderScale());
}

}  // namespace

namespace {

TEST(SettingControllerAudio, SoundSwitchesReachTheAudio) {
    meta_testing::FreshState fresh;
    // Stored before anything reads the switch, so the audio's first question already finds it off.
    // Music has no stored value and answers with its default, on.
    PlayerPrefs::SetInt("SFX", 0);
    SettingController::InstallAudioSwitches();
    ASSERT_TRUE(AudioController::switches.isOn);
    EXPECT_FALSE(AudioController::switches.isOn(SoundSwitch::SFX));
    EXPECT_TRUE(AudioController::switches.isOn(SoundSwitch::Music));
    std::vector<std::pair<int, bool>> seen;
    auto c = AudioController::switches.subscribe([&](int s, bool on) { seen.emplace_back(s, on); });
    SettingController::SetSetting(BoolSetting::Music, false);
    // A single write must arrive as a single call, with the setting turned into the audio's number
    // for Music.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{static_cast<int>(SoundSwitch::Music), false}}));
    // The hooks are static too; emptying them keeps them from reaching into later tests.
    AudioController::switches = {};
}

TEST(SettingControllerStore, SettingsAreInTheCloudSaveSnapshot) {
    meta_testing::FreshState fresh;
    using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
    SettingController::SetSetting(BoolSetting::Music, false);
    SettingController::SetSetting(IntSetting::VFXInt, 1);
    auto snapshot = PlayerPrefsProvider::GetSnapShot();
    // Find returns a pointer, so the ASSERT ends the test on a missing key before the next line
    // would dereference null.
    ASSERT_NE(snapshot.intData.Find("Music"), nullptr);
    EXPECT_EQ(*snapshot.intData.Find("Music"), 0);
    ASSERT_NE(snapshot.intData.Find("VFXInt"), nullptr);
    EXPECT_EQ(*snapshot.intData.Find("VFXInt"), 1);
}

}  // namespace
