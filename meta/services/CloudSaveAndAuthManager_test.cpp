#include "meta/services/CloudSaveAndAuthManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

class CloudSaveTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        world.scenes().RegisterScene("Splash", [this](engine::World&, engine::Scene&) { ++splashLoads; });
        manager = CloudSaveAndAuthManager::Instance();
        manager->userId = "user42";
        manager->uploadFile = [this](const std::string& path, const std::vector<std::uint8_t>& bytes) {
            uploadedPath = path;
            uploaded = bytes;
        };
    }
    CloudSaveAndAuthManager* manager = nullptr;
    std::string uploadedPath;
    std::vector<std::uint8_t> uploaded;
    int splashLoads = 0;
};

TEST_F(CloudSaveTest, UploadedSaveRestoresTheStoredValuesAndRestartsFromSplash) {
    PlayerPrefsProvider::SetInt("PlayGameTime", 7);
    PlayerPrefsProvider::SetString("PP_SongBadge", "[]");
    manager->Upload();
    EXPECT_EQ(uploadedPath, "save_datas/user42/data.zelk");
    ASSERT_FALSE(uploaded.empty());

    PlayerPrefsProvider::SetInt("PlayGameTime", 1);
    manager->DownloadComplete(uploaded);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 7);
    Frames(3);
    EXPECT_EQ(splashLoads, 1);
}

TEST_F(CloudSaveTest, UnreadableDownloadChangesNothing) {
    PlayerPrefsProvider::SetInt("PlayGameTime", 3);
    engine::LogCapture capture;
    manager->DownloadComplete({0x1f, 0x8b, 0x00, 0x01});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[CloudSave] The downloaded save is not readable"));
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 3);
    Frames(3);
    EXPECT_EQ(splashLoads, 0);
}

TEST_F(CloudSaveTest, UploadWithoutUserOrStoreIsRefused) {
    engine::LogCapture capture;
    manager->userId.clear();
    manager->Upload();
    manager->userId = "u";
    manager->uploadFile = nullptr;
    manager->Upload();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(uploaded.empty());
}

TEST_F(CloudSaveTest, UserIdsThatWouldLeaveTheirFolderAreRefused) {
    for (const char* id : {"..", ".", "a/b", "..\\x", "a\nb"}) {
        SCOPED_TRACE(id);
        engine::LogCapture capture;
        manager->userId = id;
        manager->Upload();
        EXPECT_TRUE(uploaded.empty());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "cannot name a save folder"));
    }
    manager->userId = "Xy7_kQ-29";
    manager->Upload();
    EXPECT_EQ(uploadedPath, "save_datas/Xy7_kQ-29/data.zelk");
}

}  // namespace
