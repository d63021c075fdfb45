// The cloud save against a server in the store's REST shape: the account service's session token opens the
// account's own folder and nothing else.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/testing/CloudSaveFixture.h"
#include "platform/cloud/HttpCloudStorage.h"
#include "platform/localization/Localization.h"
#include "platform/testing/FakeSaveServer.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Script = platform::auth::IdentityProvider::Script;

class CloudSaveOverHttpTest : public meta_testing::CloudSaveFixture {
protected:
    void SetUp() override {
        server.SetClock([this] { return serverNow.load(); });
        CloudSaveFixture::SetUp();
    }
    void ForgetServices() override {
        {
            std::lock_guard lock(authorityMutex);
            authority.reset();
        }
        store.reset();
    }

    // The game's stand-ins, with the HTTP store in place of the directory one; the server asks the same
    // account service whose session a token is.
    void MakeServices() override {
        services = CloudSaveAndAuthManager::DefaultServices(cloudDir.string(), dataDir.string());
        platform::cloud::HttpCloudStorage::Options options;
        options.credentials = [auth = services.auth](const std::string& uid) { return auth->IdTokenFor(uid); };
        store = std::make_shared<platform::cloud::HttpCloudStorage>(server.Settings(), options);
        services.storage = store;
        {
            std::lock_guard lock(authorityMutex);
            authority = services.auth;
        }
        CloudSaveAndAuthManager::SetServices(services);
    }
    void Advance(int seconds) {
        serverNow += seconds;
        CloudSaveFixture::Advance(seconds);
    }
    // The account worker, the transfers (answered through the manager's frames) and the dispatcher.
    void Settle() override {
        for (int round = 0; round < 16; ++round) {
            services.worker->WaitIdle();
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (store->pendingCount() > 0 && std::chrono::steady_clock::now() < limit) {
                Frame(0.f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Frame(0.f);
        }
    }

    std::atomic<std::int64_t> serverNow{1'750'000'000};
    std::mutex authorityMutex;
    std::shared_ptr<platform::auth::AccountService> authority;
    platform::testing::FakeSaveServer server{[this](const std::string& token) -> std::optional<std::string> {
        std::lock_guard lock(authorityMutex);
        return authority ? authority->VerifyIdToken(token) : std::nullopt;
    }};
    std::shared_ptr<platform::cloud::HttpCloudStorage> store;
};

TEST_F(CloudSaveOverHttpTest, StoredStateComesBackOnAWipedDeviceThroughTheServer) {
    engine::PlayerPrefs::UseDataFolder(dataDir.string());
    PlayerPrefsProvider::SetInt("PlayGameTime", 12);
    PlayerPrefsProvider::SetString("PP_SongBadge", "[\"NeonRush\"]");
    PlayerPrefsProvider::SetFloat("Sensitivity", 0.75f);
    PlayerPrefsProvider::SetBool("IsVibrate", true);
    engine::PlayerPrefs::Save();
    manager->Init();
    Settle();
    SignIn("g-rider");
    const std::string uid = manager->firebaseUser->uid;
    const std::string save = CloudSaveAndAuthManager::SaveFilePath(uid);
    // A new account has no file: the first upload went by itself.
    ASSERT_TRUE(server.Find(save));
    ASSERT_TRUE(CloudSaveAndAuthManager::cachedMetadata);
    EXPECT_EQ(CloudSaveAndAuthManager::cachedMetadata->updated, serverNow.load());

    Advance(1800);
    PlayerPrefsProvider::SetInt("PlayGameTime", 13);
    ASSERT_EQ(UploadNow(), UploadResult::Success);
    const auto firstToken = services.auth->IdTokenFor(uid);
    ASSERT_TRUE(firstToken);

    ASSERT_NO_FATAL_FAILURE(WipeDevice());
    ASSERT_NO_FATAL_FAILURE(SignIn("g-rider"));
    ASSERT_EQ(manager->firebaseUser->uid, uid);
    EXPECT_NE(services.auth->IdTokenFor(uid), firstToken) << "a new sign-in is a new session";
    ASSERT_EQ(DownloadNow(), true);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 13);
    EXPECT_EQ(PlayerPrefsProvider::GetString("PP_SongBadge"), "[\"NeonRush\"]");
    EXPECT_EQ(PlayerPrefsProvider::GetFloat("Sensitivity"), 0.75f);
    EXPECT_TRUE(PlayerPrefsProvider::GetBool("IsVibrate"));
    EXPECT_EQ(server.Find(save)->custom.count(CloudSaveAndAuthManager::LastDownloadTimeKey), 1u);
    Frames(2);
    EXPECT_EQ(splashLoads, 1);

    // Every request carried a session token of the account in its header, none in its address; only the
    // first fetch, before the account had a file, found nothing.
    const auto seen = server.Requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().status, 404);
    for (const auto& r : seen) {
        SCOPED_TRACE(r.method + " " + r.target);
        if (&r != &seen.front()) {
            EXPECT_LT(r.status, 400);
        }
        ASSERT_TRUE(r.authorization.starts_with("Bearer "));
        EXPECT_EQ(r.target.find(r.authorization.substr(7)), std::string::npos);
    }
}

TEST_F(CloudSaveOverHttpTest, ADeniedFetchIsNoMissingFileAndStartsNoUpload) {
    manager->Init();
    Settle();
    SignIn("g-rider");
    const std::string save = CloudSaveAndAuthManager::SaveFilePath(manager->firebaseUser->uid);
    ASSERT_TRUE(server.Find(save));
    server.Clear();
    // The server no longer takes the session (signed out elsewhere): a fetch is denied, and denied is not
    // "not found", so the cloud copy is not replaced by an automatic upload.
    server.ForceStatus(401);
    const auto before = server.Requests().size();
    bool fetched = false;
    manager->GetStorageMetadata([&](const platform::cloud::ObjectMetadata* m) {
        fetched = true;
        EXPECT_EQ(m, nullptr);
    });
    Settle();
    EXPECT_TRUE(fetched);
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().method, "GET");
    EXPECT_FALSE(server.Find(save));
}

TEST_F(CloudSaveOverHttpTest, ASettingInTheDataFolderPutsTheSavesOnTheServer) {
    // The game's own choice of store in place of the fixture's.
    world.DestroyImmediate(manager->gameObject());
    const auto settings = server.Settings();
    std::ofstream(dataDir / CloudSaveAndAuthManager::HttpStoreSettingsFile)
        << nlohmann::json{{"serviceAddress", settings.serviceAddress}, {"bucket", settings.bucket}}.dump();
    services = CloudSaveAndAuthManager::DefaultServices(cloudDir.string(), dataDir.string());
    store = std::dynamic_pointer_cast<platform::cloud::HttpCloudStorage>(services.storage);
    ASSERT_TRUE(store);
    {
        std::lock_guard lock(authorityMutex);
        authority = services.auth;
    }
    CloudSaveAndAuthManager::SetServices(services);
    manager = CloudSaveAndAuthManager::Instance();
    manager->Init();
    Settle();
    SignIn("g-new");
    EXPECT_TRUE(server.Find(CloudSaveAndAuthManager::SaveFilePath(manager->firebaseUser->uid)));
    EXPECT_FALSE(fs::exists(cloudDir / "files" / "save_datas"));
}

}  // namespace
