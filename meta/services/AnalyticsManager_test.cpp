/*
 * Checks the analytics front together with the services that ServiceAPI attaches to it, by reading
 * back the lines each service recorded. Tests about events call Attach first, since an event sent
 * earlier is lost; tests about stored counters, language, network and scene call the manager
 * directly. Settings, platform, locale and connectivity are set through the same global services
 * that the manager reads. The scene tests run a real page controller and let frames pass before
 * they look at the result.
 */
#include "meta/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/services/ServiceAPI.h"
#include "meta/testing/OverlayPages.h"
#include "meta/testing/ServicesFixture.h"

namespace {

class AnalyticsManagerTest : public meta_testing::ServicesFixture {
protected:
    // The ServiceAPI object is a temporary. What it attaches outlives it, because the hooks are
    // static members of AnalyticsManager.
    void Attach() { ServiceAPI().RegisterAnalyticsImpl(); }
};

TEST_F(AnalyticsManagerTest, EventsBeforeTheServicesAreAttachedAreDropped) {
    EXPECT_FALSE(AnalyticsManager::IsInit);
    AnalyticsManager::LogCustomEvent("show_Ingame", {{"Song_id", "a"}});
    AnalyticsManager::LogUserProperties("os", "other");
    Attach();
    AnalyticsManager::LogCustomEvent("show_Prepare", {{"Song_id", "a"}});
    // Only the event sent after Attach is there; the earlier show_Ingame is not delivered late.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"show_Prepare"});  // no queue
}

TEST_F(AnalyticsManagerTest, BothServicesGetEveryEventWithItsTypedParameters) {
    Attach();
    engine::LogCapture capture;
    AnalyticsManager::LogCustomEvent("click_Play", {{"page", "Main"}, {"score", 1200}, {"duration", 3.5}});
    for (const char* service : {"firebase", "engine"}) {
        auto lines = AnalyticsLines(service);
        // ASSERT stops the test here, because the next line reads lines[0], which needs at least
        // one element.
        ASSERT_EQ(lines.size(), 1u) << service;
        const auto& p = lines[0]["parameters"];
        EXPECT_EQ(p[0], (nlohmann::json{{"name", "page"}, {"type", "text"}, {"value", "Main"}}));
        // The number must arrive as an int and 3.5 below as a real, not as text. Parameters are
        // looked up by position, so their order has to survive as well.
        EXPECT_EQ(p[1], (nlohmann::json{{"name", "score"}, {"type", "int"}, {"value", 1200}}));
        EXPECT_EQ(p[2], (nlohmann::json{{"name", "duration"}, {"type", "real"}, {"value", 3.5}}));
    }
    EXPECT_TRUE(capture.Contains("Log Firebase Eventclick_Play"));
}

TEST_F(AnalyticsManagerTest, AFailingServiceIsLoggedAndTheOtherStillGetsTheEvent) {
    Attach();
    platform::PlatformServices::Analytics()->SetFailing(true);
    engine::LogCapture capture;
    EXPECT_NO_THROW(AnalyticsManager::LogCustomEvent("app_start", {}));
    EXPECT_NO_THROW(AnalyticsManager::LogUserProperties("os", "other"));
    // The message is compared letter for letter, so its wording can only change together with this
    // test.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Try log to firebase faild : "));
    // One line, although a user property was set too: these lines hold the event alone.
    EXPECT_EQ(AnalyticsLines("engine").size(), 1u);
    platform::PlatformServices::Analytics()->SetFailing(false);
    platform::PlatformServices::EngineAnalytics()->SetFailing(true);
    AnalyticsManager::LogCustomEvent("app_end", {});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Try log to engine analytics faild : "));
    // The app_start that only the engine service received is missing from the list, and app_end,
    // which failed there, is present: EventNames follows what firebase got.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"app_end"});
}

TEST_F(AnalyticsManagerTest, AttachingTwiceInOneRunSendsEachEventOnce) {
    Attach();
    Attach();
    AnalyticsManager::LogCustomEvent("app_start", {});
    EXPECT_EQ(AnalyticsLines().size(), 2u);  // one per service
}

TEST_F(AnalyticsManagerTest, FirstOpenCountsTheFirstDayFromTheStoredLaunch) {
    const std::int32_t now = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    // Both sides of the limit: 86400 seconds ago is still the first day, 86401 is not. A missing
    // stamp and the negative -5 are both replaced by the current time, which gives 1.
    const std::pair<std::optional<std::int32_t>, int> cases[] = {
        {std::nullopt, 1}, {now - 86400, 1}, {now - 86401, 0}, {-5, 1}, {now - 1'000'000, 0}};
    for (const auto& [launch, expected] : cases) {
        // The stamp from the case before is still stored, so each case has to set its own or
        // delete the key.
        if (launch) engine::PlayerPrefs::SetInt("LaunchTime", *launch);
        else engine::PlayerPrefs::DeleteKey("LaunchTime");
        // The stamp was taken once before the loop, and the 86400 case holds only while the clock
        // still shows that second. In a failure message -1 means that no launch was stored.
        EXPECT_EQ(AnalyticsManager::Is_FirstOpen(), expected) << (launch ? now - *launch : -1);
    }
}

TEST_F(AnalyticsManagerTest, TheFirstStartStoresTheLaunchTimeAndLaterStartsKeepIt) {
    AnalyticsManager::StoreLaunchTimeIfAbsent();
    const std::int32_t first = engine::PlayerPrefs::GetInt("LaunchTime");
    EXPECT_EQ(first, ZelkorGames::GlobalTimer::CurrentTimeStamp());
    // Moves the launch 25 hours back. That makes an overwrite by the second call visible and also
    // puts the launch beyond the first day, so Is_FirstOpen gives 0.
    engine::PlayerPrefs::SetInt("LaunchTime", first - 90000);
    AnalyticsManager::StoreLaunchTimeIfAbsent();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LaunchTime"), first - 90000);
    EXPECT_EQ(AnalyticsManager::Is_FirstOpen(), 0);
}

TEST_F(AnalyticsManagerTest, RamGroupsMemoryBy2048) {
    // Megabytes divided by 2048, with one decimal: 3000 / 2048 = 1.46 gives "1.5G" and 1000 / 2048
    // = 0.49 gives "0.5G".
    const std::pair<int, const char*> cases[] = {
        {3000, "1.5G"}, {4096, "2.0G"}, {2048, "1.0G"}, {6144, "3.0G"}, {1000, "0.5G"}, {0, "0.0G"}};
    for (const auto& [mb, text] : cases) EXPECT_EQ(ServiceAPI::GroupRam(mb), text) << mb;
}

TEST_F(AnalyticsManagerTest, SystemLanguageCodes) {
    // Plain "zh" gives ZH, but with a region, as in zh_CN and zh_TW, the result is the fallback
    // EN. The last two, "C" and "xx", name no language in the table.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "EN"}, {"zh_TW", "EN"}, {"zh", "ZH"}, {"he_IL", "IW"}, {"id_ID", "IN"}, {"be_BY", "BY"},
        {"sr_RS", "SH"},       {"nb_NO", "NO"}, {"de_DE", "DE"}, {"C", "EN"},   {"xx", "EN"},
    };
    for (const auto& [locale, code] : cases) {
        platform::PlatformServices::Device()->SetLocale(locale);
        EXPECT_EQ(AnalyticsManager::Get2LetterISOCodeFromSystemLanguage(), code) << locale;
    }
}

TEST_F(AnalyticsManagerTest, NetworkStateAndOs) {
    // The three flags are online, wifi and mobile, in that order. The last case is online with
    // neither link and still reads "Offline".
    const std::pair<platform::Connectivity, const char*> nets[] = {
        {{false, false, false}, "Offline"}, {{true, true, true}, "Wifi"}, {{true, false, true}, "Cellular"},
        {{true, false, false}, "Offline"}};
    for (const auto& [c, text] : nets) {
        Plugin().SetConnectivity(c);
        EXPECT_EQ(AnalyticsManager::GetNetworkState(), text);
    }
    const std::pair<engine::RuntimePlatform, const char*> oses[] = {{engine::RuntimePlatform::Android, "Android"},
                                                                    {engine::RuntimePlatform::IPhonePlayer, "iOS"},
                                                                    {engine::RuntimePlatform::LinuxPlayer, "other"}};
    for (const auto& [p, text] : oses) {
        engine::Application::SetPlatform(p);
        EXPECT_EQ(AnalyticsManager::GetOs(), text);
    }
}

TEST_F(AnalyticsManagerTest, PlayCountEventsStopAfterTheEleventhPlay) {
    Attach();
    // Two plays more than are counted, so the last two must neither send an event nor raise the
    // count.
    for (int i = 0; i < 13; ++i) AnalyticsManager::LogPlaySongCount("song_" + std::to_string(i));
    std::vector<std::string> expected;
    for (int n = 1; n <= 11; ++n) expected.push_back("play_song_" + std::to_string(n));
    EXPECT_EQ(EventNames(), expected);
    EXPECT_EQ(AnalyticsManager::GetPlay_Song_X_Time(), 11);
    // The ids start at 0 and the event numbers at 1: song_0 belongs to play_song_1.
    EXPECT_EQ(AnalyticsLines("firebase")[0]["parameters"][0]["value"], "song_0");
}

TEST_F(AnalyticsManagerTest, StartCountDecidesTheOldPlayer) {
    for (int starts = 0; starts < 5; ++starts) {
        // Checked before the count is raised, so `starts` equals the starts counted so far: 0 to 3
        // give 1, and 4 gives 0.
        EXPECT_EQ(AnalyticsManager::GetIsOldPlayer(), starts < 4 ? 1 : 0) << starts;
        AnalyticsManager::CountPlayTimes();
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_ISNEWPLAYER"), 5);
}

TEST_F(AnalyticsManagerTest, HooksThatStartUpLeavesEmptyDoNothing) {
    Attach();
    AnalyticsManager::LogCurrentScreen("Result");
    AnalyticsManager::LogTutorialStart();
    AnalyticsManager::LogLevelUp("player", 3);
    AnalyticsManager::LogEarnCurrency("Coin", 10, "Result");
    AnalyticsManager::LogUnique_PU();
    EXPECT_TRUE(AnalyticsLines().empty());
    std::string screen;
    // The hook holds a reference to the local `screen`, so it must not be called once this test
    // has ended.
    AnalyticsManager::LogCurrentScreenImpl = [&](const std::string& s) { screen = s; };
    AnalyticsManager::LogCurrentScreen("Result");
    EXPECT_EQ(screen, "Result");
}

// On a real page controller: the song list's overlay names the scene while it is up (it has no view state, so
// its live slot is not keyed by its bare name), any other overlay leaves the current page's name.
TEST_F(AnalyticsManagerTest, TheSceneIsTheSongListOverlayWhileItIsUpElseTheCurrentPage) {
    meta_testing::OverlayPages pages(world, {"SongList_Overlay", "Dialog"});
    pages->ChangePage("Home");
    Frames(10);
    EXPECT_EQ(AnalyticsManager::GetSceneId(), "Home");
    // The steps build on each other. At the last one Dialog is still up from the step before,
    // which shows that the song list's overlay names the scene even with another overlay open.
    struct Step {
        const char* overlay;
        bool show;
        const char* scene;
    } steps[] = {
        {"SongList_Overlay", true, "SongList_Overlay"},
        {"SongList_Overlay", false, "Home"},
        {"Dialog", true, "Home"},
        {"SongList_Overlay", true, "SongList_Overlay"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.show ? "show " : "leave ") + s.overlay);
        if (s.show) pages->ShowOverlayViewPage(s.overlay);
        else pages->LeaveOverlayViewPage(s.overlay);
        // GetSceneId reads the controller's live state, so the overlay gets ten frames to come up
        // or go away first.
        Frames(10);
        EXPECT_EQ(AnalyticsManager::GetSceneId(), s.scene);
    }
}

// A scene without the song list's overlay asks about it without an error.
TEST_F(AnalyticsManagerTest, ASceneWithoutTheSongListOverlayGivesThePageQuietly) {
    // SongList_Overlay is left out of the pages on purpose: GetSceneId must stop at
    // IsViewPageExsit and not go on to ask whether the overlay is live.
    meta_testing::OverlayPages pages(world, {"Dialog"});
    pages->ChangePage("Home");
    Frames(10);
    // Capturing starts after the page is set up, so the count covers only what GetSceneId logs.
    engine::LogCapture capture;
    EXPECT_EQ(AnalyticsManager::GetSceneId(), "Home");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
