// The cloud-save box on its real page over the local account and file stand-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/Selectable.h"
#include "game/play/ReferenceLinker.h"
#include "platform/cloud/DirectoryCloudStorage.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/accounts/UI_CloudSaveBox.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

namespace fs = std::filesystem;

// Opens the box over a cloud kept in a local folder, with a clock that moves only when a test sets
// it and a restart that is merely counted.
class CloudSaveBoxTest : public ui_testing::ScreenFixture {
protected:
    // The order matters: the clock is replaced before the global time stamp is taken from it, and
    // the services are set before Boot and Init can use them. Settle lets the work started by Init
    // finish, so the box opens on a stable state.
    void SetUp() override {
        ScreenFixture::SetUp();
        ZelkorGames::GameSystem::Utility::SetClock([this] { return now; });
        ZelkorGames::GlobalTimer::UpdateTimeStampToSystemTime();
        CloudSaveAndAuthManager::cachedMetadata.reset();
        cloudDir = dataDir.string() + "-cloud";
        services = CloudSaveAndAuthManager::DefaultServices(cloudDir.string(), dataDir.string());
        CloudSaveAndAuthManager::SetServices(services);
        Boot();
        manager = CloudSaveAndAuthManager::Instance();
        manager->reboot = [this] { ++reboots; };
        manager->Init();
        Settle();
        ShowOverlay(UI_CloudSaveBox::kPage);
        // The page must be shown first; front() on an empty list would be undefined.
        box = world.FindObjectsOfType<UI_CloudSaveBox>(true).front();
    }
    // The world is shut down while the services still exist, so components that use them can end
    // properly. Then the fixture's own copy and the manager's are released. The cloud folder lies
    // beside the data folder, not inside it, and is removed separately.
    void TearDown() override {
        UI_MessageBox::Close();
        world.Shutdown();
        services = {};
        CloudSaveAndAuthManager::SetServices({});
        CloudSaveAndAuthManager::cachedMetadata.reset();
        ScreenFixture::TearDown();
        fs::remove_all(cloudDir);
    }
    // A finished background job may need a frame to deliver its answer, and that answer may start
    // the next job. Waiting once would not be enough, so 30 rounds alternate both waits with a
    // frame of 0.05 s, 1.5 s of game time in all.
    void Settle() {
        auto* store = dynamic_cast<platform::cloud::DirectoryCloudStorage*>(services.storage.get());
        for (int i = 0; i < 30; ++i) {
            services.worker->WaitIdle();
            store->WaitIdle();
            Frame(0.05f);
        }
    }
    bool Checked(engine::Ref<engine::ui::Button>& button) {
        return button->GetComponent<ReferenceLinker>()->Get("Check")->activeSelf();
    }
    std::string Line(engine::Ref<platform::LocalizationParamsManager>& params) {
        return params->GetComponent<platform::Localize>()->shownText();
    }
    // Presses a button that asks first, gives the message box five frames to open and answers with
    // button 1. The assertion leaves only this helper, so a test goes on after it fails.
    void Confirm(engine::Ref<engine::ui::Button>& button) {
        button->Press();
        Frames(5);
        ASSERT_TRUE(UI_MessageBox::Click(1));
        Settle();
    }
    bool Live(const char* page) { return views->IsOverPageLive(page, false); }
    std::string T(const char* term) { return platform::Localization::GetTranslation(term); }

    std::chrono::system_clock::time_point now{std::chrono::seconds(1'750'000'000)};
    fs::path cloudDir;
    CloudSaveAndAuthManager::Services services;
    CloudSaveAndAuthManager* manager = nullptr;
    UI_CloudSaveBox* box = nullptr;
    int reboots = 0;
};

TEST_F(CloudSaveBoxTest, WithNobodySignedInNothingCanBeTransferred) {
    ASSERT_TRUE(Live(UI_CloudSaveBox::kPage));
    EXPECT_FALSE(box->uploadBtn->interactable());
    EXPECT_FALSE(box->downloadBtn->interactable());
    EXPECT_FALSE(Checked(box->appleSigninBtn) || Checked(box->googleSigninBtn) || Checked(box->facegookSigninBtn));
    EXPECT_EQ(box->uidText->text(), "UID:none");
    EXPECT_EQ(Line(box->lastUploadTimeParams), "Last upload: " + T("CloudSave/CloudSave_NoLastUploadTime"));
    EXPECT_EQ(Line(box->lastDownloadTimeParams), "Last download: " + T("CloudSave/CloudSave_NoLastUploadTime"));
}

TEST_F(CloudSaveBoxTest, SigningInMarksTheProviderAndALinkedOneOnlyShowsTheBubble) {
    box->googleSigninBtn->Press();
    // Checked before Settle: the flag must be set by the press itself and fall again once the
    // sign-in has ended.
    EXPECT_TRUE(box->isLoginProccess);
    Settle();
    ASSERT_TRUE(manager->firebaseUser);
    EXPECT_FALSE(box->isLoginProccess);
    EXPECT_FALSE(Live(UI_CloudSaveBox::kLoading));
    EXPECT_TRUE(Checked(box->googleSigninBtn));
    EXPECT_FALSE(Checked(box->facegookSigninBtn));
    // The box shows only the first ten characters of the user id.
    EXPECT_EQ(box->uidText->text(), "UID:" + manager->firebaseUser->uid.substr(0, 10));
    EXPECT_TRUE(box->uploadBtn->interactable());
    EXPECT_TRUE(box->downloadBtn->interactable());
    // The new account's first upload is the last upload now.
    EXPECT_EQ(Line(box->lastUploadTimeParams), "Last upload: " + UI_CloudSaveBox::LocalTimeText(1'750'000'000));

    // An already linked provider must not be asked again. The count is compared after Settle, so a
    // request that was sent late would be noticed as well.
    const int requests = services.google->signInRequests();
    box->googleSigninBtn->Press();
    Frames(5);
    EXPECT_TRUE(Live("MessageBubble"));
    EXPECT_FALSE(Live(UI_CloudSaveBox::kLoading));
    Settle();
    EXPECT_EQ(services.google->signInRequests(), requests);
}

TEST_F(CloudSaveBoxTest, TransfersAnswerWithToastsAndTheDownloadWaitsADay) {
    box->googleSigninBtn->Press();
    Settle();
    // Signing in has just made the account's first upload, and the clock has not moved since. The
    // upload is therefore refused with the full 30 minutes still to wait.
    Confirm(box->uploadBtn);
    EXPECT_EQ(Plugin().Toasts().back(), "You can upload again in 30 min 0 s.");
    EXPECT_FALSE(Live(UI_CloudSaveBox::kLoading));

    // The first download is allowed; it restarts the game once and then locks its button.
    Confirm(box->downloadBtn);
    EXPECT_EQ(Plugin().Toasts().back(), "Success");
    EXPECT_EQ(reboots, 1);
    EXPECT_FALSE(box->downloadBtn->interactable());
    EXPECT_NE(Line(box->lastDownloadTimeParams), "Last download: " + T("CloudSave/CloudSave_NoLastUploadTime"));

    const auto toasts = Plugin().Toasts().size();
    // Called directly because the button is disabled by now. The limit must also hold behind the
    // button: two toasts, the reason and the failure, and no second restart.
    box->OnStartDownload();
    Settle();
    ASSERT_EQ(Plugin().Toasts().size(), toasts + 2);
    EXPECT_EQ(Plugin().Toasts()[toasts], T("CloudSave/CloudSave_DownloadIntervalDes"));
    EXPECT_EQ(Plugin().Toasts()[toasts + 1], "Faild");
    EXPECT_EQ(reboots, 1);

    // Stamps run 8 hours ahead of UTC; one second short of a day, then the day.
    const std::int64_t last = *CloudSaveAndAuthManager::LastDownloadTime();
    // The clock is in UTC, so 8 * 3600 = 28800 seconds are taken off to make the new stamp exactly
    // last + wait. At 86399 the button must stay locked, at 86400 it must open.
    for (int wait : {86399, 86400}) {
        now = std::chrono::system_clock::time_point(std::chrono::seconds(last + wait - 8 * 3600));
        // Moving the clock is not enough: the timer keeps its own stamp, and the box shows the new
        // state after a refresh.
        ZelkorGames::GlobalTimer::UpdateTimeStampToSystemTime();
        box->RefreshView();
        EXPECT_EQ(box->downloadBtn->interactable(), wait == 86400) << wait;
    }
}

// The second argument is the remaining time. It appears only in the cool-down text, the plain
// failure ignores it, and a value outside the named results, here 7, gives an empty string.
TEST_F(CloudSaveBoxTest, UploadResultTexts) {
    EXPECT_EQ(UI_CloudSaveBox::GetUploadResultString(UploadResult::Success, ""), T("CloudSave/UploadSuccess"));
    EXPECT_EQ(UI_CloudSaveBox::GetUploadResultString(UploadResult::Faild, "x"), "Faild");
    EXPECT_EQ(UI_CloudSaveBox::GetUploadResultString(UploadResult::ColdDown, "1S"), "You can upload again in 1S.");
    EXPECT_EQ(UI_CloudSaveBox::GetUploadResultString(static_cast<UploadResult>(7), "x"), "");
}

// With TUNEWAY_UI_PREVIEW_DIR set, the box signed out and signed in as CloudSave*.png there.
TEST_F(CloudSaveBoxTest, Preview) {
    // Without the variable the test is skipped, so normal runs write no pictures.
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    std::string error;
    ASSERT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/CloudSave.png", error)) << error;
    box->googleSigninBtn->Press();
    Settle();
    ASSERT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/CloudSave_SignedIn.png", error)) << error;
}

}  // namespace
