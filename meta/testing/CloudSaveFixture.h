#pragma once
// The cloud save manager over the platform stand-ins, with the game's clock in the test's hands. A test
// fixture says which store the saves go to (MakeServices) and how its answers travel (Settle).
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/testing/ServicesFixture.h"
#include "platform/localization/Localization.h"

namespace meta_testing {

class CloudSaveFixture : public ServicesFixture {
protected:
    // Ends with the store made and the manager created, not yet started.
    void SetUp() override {
        ServicesFixture::SetUp();
        cloudDir = std::filesystem::path(dataDir.string() + "-cloud");
        platform::Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms");
        ZelkorGames::GameSystem::Utility::SetClock([this] { return now; });
        ZelkorGames::GlobalTimer::UpdateTimeStampToSystemTime();
        world.scenes().RegisterScene("Splash", [this](engine::World&, engine::Scene&) { ++splashLoads; });
        CloudSaveAndAuthManager::cachedMetadata.reset();
        MakeServices();
        manager = CloudSaveAndAuthManager::Instance();
    }
    void TearDown() override {
        world.Shutdown();
        ForgetServices();
        services = {};
        CloudSaveAndAuthManager::SetServices({});
        CloudSaveAndAuthManager::cachedMetadata.reset();
        platform::Localization::Reset();
        ServicesFixture::TearDown();
        std::filesystem::remove_all(cloudDir);
    }

    // Fills `services` with the game's stand-ins and a store, and hands them to the manager.
    virtual void MakeServices() = 0;
    // Lets every answer travel, as often as a chain of them needs.
    virtual void Settle() = 0;
    // Drops what the fixture keeps of the services besides `services`, once the world is gone.
    virtual void ForgetServices() {}

    void Advance(int seconds) {
        now += std::chrono::seconds(seconds);
        ZelkorGames::GlobalTimer::UpdateTimeStampToSystemTime();
    }
    void SignIn(const std::string& subject) {
        services.google->SetScript(platform::auth::IdentityProvider::Script::Token(subject));
        manager->Google_SignIn();
        Settle();
        ASSERT_TRUE(manager->firebaseUser);
    }
    UploadResult UploadNow(std::string* text = nullptr) {
        std::optional<UploadResult> result;
        manager->Upload([&](UploadResult r, const std::string& t) {
            result = r;
            if (text) *text = t;
        });
        Settle();
        EXPECT_TRUE(result);
        return result.value_or(UploadResult::Faild);
    }
    std::optional<bool> DownloadNow() {
        std::optional<bool> result;
        manager->Download([&](bool ok) { result = ok; });
        Settle();
        return result;
    }
    // Wipes the data folder as a new install would: the stored state and the kept sign-in go, and a new
    // manager starts, signed out, on the empty device. The cloud keeps what it had.
    void WipeDevice() {
        using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
        world.DestroyImmediate(manager->gameObject());
        CloudSaveAndAuthManager::cachedMetadata.reset();
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        PlayerPrefsProvider::ResetForTesting();
        std::filesystem::remove_all(dataDir);
        engine::PlayerPrefs::UseDataFolder(dataDir.string());
        ASSERT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 0);

        MakeServices();
        manager = CloudSaveAndAuthManager::Instance();
        manager->Init();
        Settle();
        ASSERT_FALSE(manager->firebaseUser);
    }

    std::chrono::system_clock::time_point now{std::chrono::seconds(1'750'000'000)};
    std::filesystem::path cloudDir;
    CloudSaveAndAuthManager::Services services;
    CloudSaveAndAuthManager* manager = nullptr;
    int splashLoads = 0;
};

}  // namespace meta_testing
