#include "meta/services/ServiceAPI.h"

#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/settings/SettingController.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using namespace ZelkorGames::GameSystem;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

std::vector<std::string>* journal = nullptr;

// Each notes, when it is initialised, whether the services had already started.
void NoteInit(const std::string& who) {
    if (journal) journal->push_back(who + (AnalyticsManager::IsInit ? " after services" : ""));
}

class NotingSettings : public SettingController {
public:
    void Init() override {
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
    void Init() override { NoteInit("data"); }
};

class ServiceAPITest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        journal = &log;
        ResolveTargetTable::Clear();
    }
    void TearDown() override {
        journal = nullptr;
        ResolveTargetTable::Clear();
        ServicesFixture::TearDown();
    }
    ApplicationController* Boot() {
        world.CreateGameObject("settings")->AddComponent<NotingSettings>();
        currencies.datas.emplace_back(Currency::Type::Coin);
        // The way the boot code lists it: the one resolve target of the game, order 0.
        ResolveTargetTable::Register<ServiceAPI>(0);
        engine::GameObject* go = world.CreateGameObject("app");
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
    EXPECT_EQ(log, (std::vector<std::string>{"currencies", "settings", "data"}));
    EXPECT_TRUE(AnalyticsManager::IsInit);

    auto* service = app->GetResloveTargetInstance<ServiceAPI>();
    ASSERT_NE(service, nullptr);
    ASSERT_FALSE(app->allApplicationLifeCycles().empty());
    EXPECT_EQ(app->allApplicationLifeCycles().back(), static_cast<IApplicationLifeCycle*>(service));
    EXPECT_EQ(service->playerSystem, app->GetDataAssetLifeCycle<PlayerSystem>());
    EXPECT_TRUE(AdFactory::Instance()->CheckInit());
    EXPECT_FLOAT_EQ(AdFactory::FixedLoadingTime, 0.25f);

    // Its per-frame and lobby calls are made like every other's.
    Frames(3);
    EXPECT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Lobby);
}

TEST_F(ServiceAPITest, RemoteDefaultsAreAppliedWhenThereIsNoFile) {
    ServiceAPI().RemoteConfig();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Camera_Type"), "Default");
    EXPECT_EQ(PlayerPrefsProvider::GetString("PP_SongBadge", "unset"), "[]");
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 30.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_AdProvider", -1), 0);
    // The badges travel with the cloud save; the camera type stays on the device.
    auto snapshot = PlayerPrefsProvider::GetSnapShot();
    EXPECT_NE(snapshot.stringData.Find("PP_SongBadge"), nullptr);
    EXPECT_EQ(snapshot.stringData.Find("Camera_Type"), nullptr);
}

TEST_F(ServiceAPITest, RemoteFileValuesWinAndMissingKeysKeepTheirDefaults) {
    WriteRemoteConfig(R"({"Camera_Type": "HugeMotion", "PP_SongBadge": "[{\"id\":\"s1\"}]", "InterstitialCD": 42.5})");
    ServiceAPI().RemoteConfig();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Camera_Type"), "HugeMotion");
    EXPECT_EQ(PlayerPrefsProvider::GetString("PP_SongBadge"), R"([{"id":"s1"}])");
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 42.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_AdProvider", -1), 0);
}

TEST_F(ServiceAPITest, OutOfRangeRemoteNumbersAreKeptInRange) {
    WriteRemoteConfig(R"({"InterstitialCD": 1e300, "PP_AdProvider": 99999999999})");
    ServiceAPI().RemoteConfig();
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 3.4e38f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_AdProvider"), INT32_MAX);
}

}  // namespace
