/*
 * Runs the services' start-up against substitute platform services and checks what it leaves
 * behind: stored preferences, recorded analytics lines, pending notifications, the advertising
 * front and the captured log. One group of tests boots a real ApplicationController, which creates
 * ServiceAPI as a resolve target; the others construct it directly and call Init or a single step,
 * or use its static functions. Much of the state involved is static and outlives an object, so the
 * fixtures clear it around a test, and tests that loop over cases set their own starting values.
 * Work that ServiceAPI defers, such as applying the remote configuration, becomes visible after
 * Frames has advanced the game.
 */
#include "meta/services/ServiceAPI.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/Player.h"
#include "meta/tutorial/TutorialManager.h"
#include "platform/social/SocialPlatform.h"
#include "platform/web/WebView.h"

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/settings/SettingController.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/services/ServiceIds.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using namespace ZelkorGames::GameSystem;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

// Components made by AddComponent are given no reference to the fixture, so the noting classes
// reach its log through this pointer. It is null outside a ServiceAPITest, and NoteInit then does
// nothing.
std::vector<std::string>* journal = nullptr;

// Each notes, when it is initialised, whether the services had already started.
void NoteInit(const std::string& who) {
    // The suffix turns a wrong order into different text: had the services started first, the
    // entry would read "settings after services" and the comparison of the whole log would fail.
    if (journal) journal->push_back(who + (AnalyticsManager::IsInit ? " after services" : ""));
}

class NotingSettings : public SettingController {
public:
    void Init() override {
        // Noted before the base Init runs, so the entry shows the state on entry and not something
        // the base call changed.
        NoteInit("settings");
        SettingController::Init();
    }
};
class NotingCurrencies : public engine::CloneableAsset<NotingCurrencies, CurrencySystem> {
public:
    void Init() override {
        NoteInit("currencies");
        CurrencySystem::Init();
    }
};
class NotingData : public engine::CloneableAsset<NotingData, testing_support::FakeGamePlayData> {
public:
    // Unlike the two classes above, this one does not go on to the base Init; the note is all that
    // the order test needs from it.
    void Init() override { NoteInit("data"); }
};

class ServiceAPITest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        journal = &log;
        // Registrations sit in a static table, so one left by an earlier test would still be there
        // when the next controller starts.
        ResolveTargetTable::Clear();
    }
    void TearDown() override {
        // Cleared before the base teardown, so that nothing initialised from here on can write
        // into a log that is about to be destroyed with the fixture.
        journal = nullptr;
        ResolveTargetTable::Clear();
        ServicesFixture::TearDown();
    }
    // Builds the smallest application that can start and returns its controller already
    // initialised; callers need no frame before using it.
    ApplicationController* Boot() {
        world.CreateGameObject("settings")->AddComponent<NotingSettings>();
        currencies.datas.emplace_back(Currency::Type::Coin);
        // The way the boot code lists it: the one resolve target of the game, order 0.
        ResolveTargetTable::Register<ServiceAPI>(0);
        engine::GameObject* go = world.CreateGameObject("app");
        // The object stays inactive while the controller is added and its lists are filled.
        // Activating it below is what starts the controller; on an active object it could start
        // with both lists still empty.
        go->SetActive(false);
        auto* app = go->AddComponent<ApplicationController>();
        app->gamePlayDatas = {&data};
        app->dataAssetLifeCycles = {&currencies, &players};
        go->SetActive(true);
        return app;
    }

    std::vector<std::string> log;
    NotingData data;
    NotingCurrencies currencies;
    PlayerSystem players;
};

TEST_F(ServiceAPITest, CreatedAsResolveTargetAndInitialisedAfterEveryOtherLifeCycle) {
    ApplicationController* app = Boot();
    ASSERT_TRUE(app->IsInit());
    // No entry carries the suffix, so all three ran before the services. The player system is
    // started too but is not a noting class, hence its absence from the list.
    EXPECT_EQ(log, (std::vector<std::string>{"currencies", "settings", "data"}));
    EXPECT_TRUE(AnalyticsManager::IsInit);

    auto* service = app->GetResloveTargetInstance<ServiceAPI>();
    ASSERT_NE(service, nullptr);
    ASSERT_FALSE(app->allApplicationLifeCycles().empty());
    // ServiceAPI has two bases, and the list refers to it through its IApplicationLifeCycle part,
    // which may lie at another address than the object itself. The cast makes that conversion
    // before the pointers are compared.
    EXPECT_EQ(app->allApplicationLifeCycles().back(), static_cast<IApplicationLifeCycle*>(service));
    // Compared with the instance the controller hands out and not with the fixture's own member,
    // because injection has to give the service the same object that other users of the controller
    // get.
    EXPECT_EQ(service->playerSystem, app->GetDataAssetLifeCycle<PlayerSystem>());
    EXPECT_TRUE(AdFactory::Instance()->CheckInit());
    EXPECT_FLOAT_EQ(AdFactory::FixedLoadingTime, 0.25f);

    // Its per-frame and lobby calls are made like every other's.
    Frames(3);
    EXPECT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Lobby);
}

TEST_F(ServiceAPITest, RemoteDefaultsAreAppliedWhenThereIsNoFile) {
    ServiceAPI api;
    api.RemoteConfig();
    // Fetching and applying follow on later frames; until then the values of earlier starts stand.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Camera_Type", "unset"), "unset");
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Camera_Type"), "Default");
    EXPECT_EQ(PlayerPrefsProvider::GetString("PP_SongBadge", "unset"), "[]");
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 30.f);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_AdProvider", -1), 0);
    // The badges travel with the cloud save; the camera type stays on the device.
    auto snapshot = PlayerPrefsProvider::GetSnapShot();
    // The snapshot covers values written through PlayerPrefsProvider. Camera_Type is written to
    // the engine's preferences directly, so it has a value above and yet is not found here.
    EXPECT_NE(snapshot.stringData.Find("PP_SongBadge"), nullptr);
    EXPECT_EQ(snapshot.stringData.Find("Camera_Type"), nullptr);
}

TEST_F(ServiceAPITest, RemoteFileValuesWinAndMissingKeysKeepTheirDefaults) {
    // The badge list is a JSON string that itself contains JSON. Reading the file removes one
    // level of escaping, so the stored text is the plain array. PP_AdProvider is left out on
    // purpose, to show a default standing beside values from the file.
    WriteRemoteConfig(R"({"Camera_Type": "HugeMotion", "PP_SongBadge": "[{\"id\":\"s1\"}]", "InterstitialCD": 42.5})");
    ServiceAPI api;
    api.RemoteConfig();
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Camera_Type"), "HugeMotion");
    EXPECT_EQ(PlayerPrefsProvider::GetString("PP_SongBadge"), R"([{"id":"s1"}])");
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 42.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_AdProvider", -1), 0);
}

TEST_F(ServiceAPITest, OutOfRangeRemoteNumbersAreKeptInRange) {
    // Neither number fits its target: 1e300 is far above the largest float, about 3.4028e38, and
    // 99999999999 is above 2147483647. Converting an out-of-range floating value directly is
    // undefined in C++, so the limit has to be applied before the conversion.
    WriteRemoteConfig(R"({"InterstitialCD": 1e300, "PP_AdProvider": 99999999999})");
    ServiceAPI api;
    api.RemoteConfig();
    Frames(2);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 3.4e38f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_AdProvider"), INT32_MAX);
}

// The two halves are needed together: rounding halves up would give 43 and 44, rounding them down
// 42 and 43, and only rounding to even gives the expected 42 and 44. The value 7.6 covers the
// ordinary case.
TEST_F(ServiceAPITest, AppliedRemoteValuesReachTheirReadersAndUserProperties) {
    // InterstitialCD's property is the nearest whole number, a half going to the even neighbour.
    const struct {
        const char* file;
        const char* camera;
        const char* cd;
        const char* invincible;
    } cases[] = {
        {R"({"InterstitialCD": 42.5})", "Default", "42", "true"},
        {R"({"InterstitialCD": 43.5, "Camera_Type": "SmallRotation"})", "SmallRotation", "44", "true"},
        {R"({"InterstitialCD": 7.6, "IsInvincibleWhileEasy": "false"})", "Default", "8", "false"},
    };
    for (const auto& c : cases) {
        WriteRemoteConfig(c.file);
        ServiceAPI api;
        // The analytics services have to be attached before Frames lets the configuration be
        // applied, so that the user properties have a service to reach.
        api.RegisterAnalyticsImpl();
        api.RemoteConfig();
        Frames(2);
        std::map<std::string, std::string> properties;
        // A later line overwrites an earlier one of the same name, so the map ends with the last
        // value sent, even when lines from earlier passes are still in the record.
        for (const auto& l : AnalyticsLines("firebase"))
            if (l["type"] == "user_property") properties[l["name"]] = l["value"];
        EXPECT_EQ(properties["Camera_Type"], c.camera) << c.file;
        EXPECT_EQ(properties["InterstitialCD"], c.cd) << c.file;
        EXPECT_EQ(properties["IsInvincibleWhileEasy"], c.invincible) << c.file;
        // The third case expects "Default" although the second has just stored "SmallRotation": a
        // key missing from the file goes back to its default and does not keep the value of the
        // previous start.
        EXPECT_EQ(engine::PlayerPrefs::GetString("Camera_Type"), c.camera) << c.file;
        EXPECT_EQ(Player::GetIsInvincibleWhileEasy(), std::string(c.invincible) == "true") << c.file;
    }
}

// Starts ServiceAPI without an ApplicationController, on a fixed clock and a fixed device, so that
// times, memory size and locale can be compared exactly.
class ServiceStartUpTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SetNow(start);
        platform::PlatformServices::Device()->SetSystemMemorySize(3000);
        platform::PlatformServices::Device()->SetLocale("he_IL.UTF-8");
    }
    void SetNow(std::chrono::system_clock::time_point t) {
        // The time is captured by value, so the clock stands still until the next call. The time
        // stamp is reset after the clock is replaced, so that GlobalTimer follows the new time
        // too.
        ZelkorGames::GameSystem::Utility::SetClock([t] { return t; });
        ZelkorGames::GlobalTimer::ResetTimeStamp();
    }
    // One start of the game's services; a new start replaces the services object, as a reload does.
    void StartServices() {
        // Destroys the old object before the new one is built. Assigning alone would construct the
        // new one first, and for a moment two objects would exist side by side.
        api.reset();
        api = std::make_unique<ServiceAPI>();
        api->Init();
    }
    void TearDown() override {
        // The services go before the fixture is torn down, so their event connections end while
        // the platform services they belong to are still in place.
        api.reset();
        ServicesFixture::TearDown();
    }
    // Keeps the recorded order and any duplicates, so a comparison also catches a property sent
    // twice or out of turn.
    std::vector<std::pair<std::string, std::string>> UserProperties() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& l : AnalyticsLines("firebase"))
            if (l["type"] == "user_property") out.emplace_back(l["name"], l["value"]);
        return out;
    }
    const std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    std::unique_ptr<ServiceAPI> api;
};

TEST_F(ServiceStartUpTest, FirstStartLogsItsPropertiesAndEventsAndStoresTheLaunch) {
    StartServices();
    // 3000 / 2048 is 1.46, which becomes "1.5G" with one decimal. The Hebrew locale is reported
    // under the older language code, as IW. No frame has run yet, so the properties of the remote
    // configuration, such as Camera_Type, are not in the list.
    EXPECT_EQ(UserProperties(), (std::vector<std::pair<std::string, std::string>>{{"Ram", "1.5G"},
                                                                                  {"is_firstopen", "1"},
                                                                                  {"os", "other"},
                                                                                  {"network_type", "Wifi"},
                                                                                  {"version", "1.0.0"},
                                                                                  {"country_id", "IW"},
                                                                                  {"a/b_test", "1024"}}));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_start", "Ram"}));
    EXPECT_EQ(AnalyticsLines("firebase").back()["parameters"][0]["value"], "1.5G");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LaunchTime"), ZelkorGames::GlobalTimer::CurrentTimeStamp());
    EXPECT_EQ(AppOpenAdManagerBehaviour::AppTime, ZelkorGames::GlobalTimer::CurrentTimeStamp());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_ISNEWPLAYER"), 1);
}

TEST_F(ServiceStartUpTest, EachStartMovesTheTwoRemindersWithoutDuplicates) {
    StartServices();
    // Five hours later the reminders are due 29 and 149 hours after the first start. Scheduling
    // under the same two ids replaces the old entries, which is why two are pending and not four.
    SetNow(start + std::chrono::hours(5));
    StartServices();
    ASSERT_EQ(Notifications().Pending().size(), 2u);
    // Each start schedules each reminder once, 22222 before 77777.
    std::vector<std::pair<int, std::chrono::system_clock::time_point>> schedules;
    // The record of changes also holds entries that are not schedulings, so these are filtered out
    // before the order is compared.
    for (const auto& change : Notifications().Changes())
        if (change.scheduled) schedules.emplace_back(change.id, change.due);
    EXPECT_EQ(schedules, (std::vector<std::pair<int, std::chrono::system_clock::time_point>>{
                             {22222, start + std::chrono::hours(24)},
                             {77777, start + std::chrono::hours(144)},
                             {22222, start + std::chrono::hours(5 + 24)},
                             {77777, start + std::chrono::hours(5 + 144)}}));
    EXPECT_EQ(Notifications().Find(22222)->due, start + std::chrono::hours(5 + 24));
    EXPECT_EQ(Notifications().Find(77777)->due, start + std::chrono::hours(5 + 144));
    EXPECT_EQ(Notifications().Find(22222)->channel, "ChannelId");
    EXPECT_EQ(Notifications().Channels().at(0).name, "Default Game Channel");
    // The second start is a day-one start still, and the launch stays the first one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LaunchTime"), 1'700'000'000 + 8 * 3600);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_ISNEWPLAYER"), 2);
}

TEST_F(ServiceStartUpTest, AFailingNotificationServiceDoesNotStopTheStartUp) {
    Notifications().SetFailing(true);
    StartServices();
    // Setting up the advertising front and counting the start both come after the notification
    // step, so they show that the sequence went on past the failure.
    EXPECT_TRUE(AdFactory::Instance()->CheckInit());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_ISNEWPLAYER"), 1);
}

TEST_F(ServiceStartUpTest, AdFunnelEventsFollowTheFrontsEvents) {
    StartServices();
    Frames(6);  // the first preloads answer
    // Stays empty until the callback runs, so an advertisement that never answers cannot be
    // mistaken for one that answered with some result.
    std::optional<RewardResult> got;
    AdFactory::Instance()->ShowRewardedAds([&](RewardResult r) { got = r; }, "", "UnlockSong_42");
    Frames(20);
    ASSERT_EQ(got, RewardResult::Success);
    std::vector<std::string> names = EventNames();
    names.erase(names.begin(), names.begin() + 2);  // app_start, Ram
    EXPECT_EQ(names, (std::vector<std::string>{"adv_should_show", "adv_show", "adv_show_success"}));
    // The page is the part of the placement name before the underscore: "UnlockSong_42" is
    // reported as "UnlockSong".
    EXPECT_EQ(AnalyticsLines("firebase").back()["parameters"][0],
              (nlohmann::json{{"name", "page"}, {"type", "text"}, {"value", "UnlockSong"}}));

    Network().ScriptResult(platform::AdFormat::Interstitial, platform::AdOutcome::Faild);
    AdFactory::Instance()->ShowInterstitialAds(nullptr, "", "defalut_");
    Frames(20);
    EXPECT_EQ(EventNames().back(), "adi_should_show");  // no impression, no success
}

TEST_F(ServiceStartUpTest, TheBackEndTakesTheIdentifiersFromTheSettingsAndNeverLogsTheKey) {
    const std::string key(86, 'K');
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Load reads it. Load in turn has to come before StartServices, where the advertising
    // back end takes its identifiers.
    std::ofstream(dataDir / "service_ids.json")
        << R"({"Ads": {"AppLovinId": ")" << key << R"(", "AppLovinDefaultReward": "00000000000000ff"}})";
    ServiceIds::Load(dataDir.string());
    engine::LogCapture capture;
    StartServices();
    Frames(6);
    EXPECT_TRUE(Network().HasSdkKey(key));
    EXPECT_EQ(ApplovinAdManager::_defaultRewaredPlacement, "00000000000000ff");
    // The file does not name an interstitial placement, so this one keeps its built-in value while
    // the rewarded one above is replaced.
    EXPECT_EQ(ApplovinAdManager::_defaultIterstitialPlacement, "0000000000000002");
    EXPECT_TRUE(Network().IsReady(platform::AdFormat::Rewarded, "00000000000000ff"));
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

TEST_F(ServiceStartUpTest, APushTokenReachesTheCloudSaveButNotTheLog) {
    const std::string token = "dQw4w9WgXcQ:APA91bHun4MxP5egoKMwt2KZFBaFUH-1RYqx";
    engine::LogCapture capture;
    ServiceAPI::OnTokenReceived(token);
    EXPECT_EQ(CloudSaveAndAuthManager::Instance()->FCM_Token, token);
    EXPECT_TRUE(capture.Contains("Received Registration Token: "));
    EXPECT_FALSE(capture.Contains(token));
    // The beginning of the token must not appear either, so logging a shortened form would fail
    // the test as well.
    EXPECT_FALSE(capture.Contains(token.substr(0, 12)));
}

// Notes each start-up step and makes one of them fail.
class FailingStepServiceAPI : public ServiceAPI {
public:
    std::string failing;
    std::vector<std::string> steps;

protected:
    // The exception is thrown inside the step handed to the base RunStep, so it is the real
    // handling there that has to log and swallow it. The name is recorded first, so a failing step
    // still counts as reached.
    void RunStep(std::string_view name, const std::function<void()>& step) override {
        steps.emplace_back(name);
        ServiceAPI::RunStep(name, [&] {
            if (name == failing) throw std::runtime_error("broken service");
            step();
        });
    }
};

TEST_F(ServiceStartUpTest, AFailingStepIsLoggedAndEveryLaterStepStillRuns) {
    const std::vector<std::string> order = {"CheckFirebaseAbaiity", "RemoteMessage", "RemoteConfig", "RegisterAnalyticsImpl",
                                            "LogUserProperty", "AppTime", "app_start", "Ram", "MakeNotification",
                                            "SetupAdFactory", "SetIsSimpleTutorial", "IsIndicateNextNote", "CountPlayTimes"};
    // The advertising front outlives a start: the one without it goes first.
    for (const std::string& failing : {std::string("SetupAdFactory"), std::string("RemoteConfig"),
                                       std::string("LogUserProperty"), std::string("MakeNotification")}) {
        // The passes share one test, so each has to begin like a first start. Without this the
        // start count would grow past 1, and the two flags, left true by the previous pass, would
        // hide a step that did not run.
        ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        TutorialManager::SetIsSimpleTutorial(false);
        NoteBehaviour::SetIsIndicateNextNote(false);
        engine::LogCapture capture;
        FailingStepServiceAPI api;
        api.failing = failing;
        api.Init();
        // Checked straight after Init with no frame in between: nothing in this set-up makes the
        // sequence wait, and a swallowed failure leaves the task successful.
        ASSERT_TRUE(api.StartUp().IsCompletedSuccessfully()) << failing;
        EXPECT_EQ(api.steps, order) << failing;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[ServiceAPI] Start-up step " + failing + " failed: broken service"))
            << failing;
        // What the game needs from every start, whatever broke before it.
        EXPECT_EQ(AdFactory::Instance()->CheckInit(), failing != "SetupAdFactory") << failing;
        EXPECT_TRUE(TutorialManager::IsSimpleTutorial()) << failing;
        EXPECT_TRUE(NoteBehaviour::IsIndicateNextNote) << failing;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_ISNEWPLAYER"), 1) << failing;
    }
}

TEST_F(ServiceStartUpTest, AMissingDependencyIsLoggedAndTheStartGoesOn) {
    platform::PlatformServices::Push()->dependencyStatus = platform::DependencyStatus::UnavailableUpdaterequired;
    engine::LogCapture capture;
    StartServices();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableUpdaterequired"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_ISNEWPLAYER"), 1);
    EXPECT_EQ(Notifications().Pending().size(), 2u);
}

TEST_F(ServiceStartUpTest, PushTokensOfTheMessagingServiceReachTheCloudSave) {
    auto* push = platform::PlatformServices::Push();
    const std::string first = push->Token();
    // Makes sure there is a real token, so that the comparison after the start cannot succeed with
    // two empty strings.
    ASSERT_EQ(first.size(), 32u);
    StartServices();
    // No token was set after the subscription, so the one the messaging service already had must
    // be delivered as part of the start.
    EXPECT_EQ(CloudSaveAndAuthManager::Instance()->FCM_Token, first);
    // A refreshed token replaces it; messages change nothing.
    push->SetToken("second-token");
    push->DeliverMessage("sender-1");
    EXPECT_EQ(CloudSaveAndAuthManager::Instance()->FCM_Token, "second-token");
    // Once the services are gone nothing listens any more.
    api.reset();
    push->SetToken("third-token");
    EXPECT_EQ(CloudSaveAndAuthManager::Instance()->FCM_Token, "second-token");
}

// The social platform keeps its outcome and attempt count in statics, so they are reset before and
// after each test.
class SocialSignInTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        platform::SocialPlatform::Reset();
    }
    void TearDown() override {
        platform::SocialPlatform::Reset();
        ServicesFixture::TearDown();
    }
};

TEST_F(SocialSignInTest, AFailedSignInTurnsAutomaticSignInOffUntilForced) {
    EXPECT_TRUE(ServiceAPI::GAMESERVICE());
    platform::SocialPlatform::signInSucceeds = false;
    ServiceAPI::SignInSocialPlatform(false);
    EXPECT_FALSE(ServiceAPI::GAMESERVICE());
    // The stored number is inverted: 1 means automatic sign-in is off, while 0 or a missing key
    // means it is on.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("auto_login_gameservice"), 1);

    const struct {
        bool force;
        bool succeeds;
        int attempts;
        bool automatic;
    } steps[] = {
        {false, true, 1, false},  // no prompt while automatic sign-in is off
        {true, true, 2, true},    // forced: prompts, and success turns it back on
        {false, true, 3, true},
    };
    for (const auto& s : steps) {
        platform::SocialPlatform::signInSucceeds = s.succeeds;
        ServiceAPI::SignInSocialPlatform(s.force);
        EXPECT_EQ(platform::SocialPlatform::signInAttempts(), s.attempts);
        EXPECT_EQ(ServiceAPI::GAMESERVICE(), s.automatic);
    }
}

TEST_F(ServiceAPITest, TheAvatarEventComesAfterAtMostTenWaits) {
    platform::SocialPlatform::Reset();
    ApplicationController* app = Boot();
    // Sign-in is static and receives no controller, so this makes sure the current instance is the
    // one booted here, whose player system the test listens to.
    ASSERT_EQ(ApplicationController::Instance, app);
    int raised = 0;
    auto connection = app->GetDataAssetLifeCycle<PlayerSystem>()->OnPlayerIconLoaded.Connect([&] { ++raised; });
    ServiceAPI::SignInSocialPlatform(true);
    Frames(95);  // 9.5 s: the picture never came
    EXPECT_EQ(raised, 0);
    // A frame lasts 0.1 seconds, so the total is now 105 frames or 10.5 seconds, just past the
    // ten-second limit. The event comes once even though no picture arrived.
    Frames(10);
    EXPECT_EQ(raised, 1);
    platform::SocialPlatform::Reset();
}

TEST_F(SocialSignInTest, TheOutsideLinksOpenTheirConfiguredAddresses) {
    platform::WebView::ResetRecord();
    const ServiceAPI::Links saved = ServiceAPI::links;
    ServiceAPI::links.discord = "https://chat.example/invite";
    ServiceAPI::links.twitter = "javascript:alert(1)";
    ServiceAPI::OpenFacebook();
    ServiceAPI::OpenTwitter();
    ServiceAPI::OpenDiscord();
    ServiceAPI::OpenGoogleForm();
    // The links are static and shared with other tests. They can be put back at once, because the
    // record already holds the addresses that were opened.
    ServiceAPI::links = saved;
    std::vector<std::string> urls;
    for (const auto& o : platform::WebView::opened()) urls.push_back(o.url);
    EXPECT_EQ(urls, (std::vector<std::string>{saved.facebook, "javascript:alert(1)", "https://chat.example/invite", saved.googleForm}));
    for (const auto& o : platform::WebView::opened()) EXPECT_FALSE(o.launched);  // headless: recorded only
    platform::WebView::ResetRecord();
}

TEST_F(ServiceAPITest, TheTutorialSplitKeepsItsStoredGroup) {
    const struct {
        int stored;
        int answer;
        bool simple;
    } cases[] = {{1, 1, true}, {2, 2, false}, {7, 7, false}};
    // A stored group is returned as it stands, even 7, which a fresh draw never gives; only group
    // 1 means the simple tutorial. The flag is set to false before each case, so the true expected
    // for group 1 must come from ABTesting.
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt("PP_TutorialTesting", c.stored);
        TutorialManager::SetIsSimpleTutorial(false);
        EXPECT_EQ(ServiceAPI().ABTesting(), c.answer) << c.stored;
        EXPECT_EQ(TutorialManager::IsSimpleTutorial(), c.simple) << c.stored;
    }
    engine::PlayerPrefs::DeleteKey("PP_TutorialTesting");
    // With no stored group one is drawn at random, so the test checks relations and not a fixed
    // value: the answer is 1 or 2, it is stored, and the tutorial mode agrees with it.
    const int drawn = ServiceAPI().ABTesting();
    EXPECT_TRUE(drawn == 1 || drawn == 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_TutorialTesting"), drawn);
    EXPECT_EQ(TutorialManager::IsSimpleTutorial(), drawn == 1);
}

}  // namespace
