/*
 * Drives the static calls of CZ_APIController against a scripted plug-in and checks both what
 * reaches the plug-in and what comes back to the game. Each test calls the controller first and
 * then reads the plug-in's records of vibrations, dialogs, shares or permission requests. Answers
 * to dialogs and pickers are queued, so those tests have to run Frame() before the game's action
 * has an effect. The platform, the application identifier and the controller's callbacks are
 * process-wide state, which is why tests that change the last two have them put back.
 */
#include "meta/services/CZ_APIController.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Permission = CZ_APIController::AndroidPermission;
using State = CZ_APIController::AndroidPermissionState;

// Adds to the shared fixture the restoring of the identifier, which
// ShareChecksThePathAndTheAuthority empties. With an empty identifier a later Share would throw
// std::invalid_argument.
class CZ_APIControllerTest : public meta_testing::ServicesFixture {
protected:
    void TearDown() override {
        engine::Application::SetIdentifier("tuneway");
        ServicesFixture::TearDown();
    }
};

// The three presets sent while vibration is enabled must be the whole record, in call order: 40
// for pop, 20 for peek, 200 for nope. The six calls made after the switch is off add nothing,
// whether they go through a preset or straight to Vibration.
TEST_F(CZ_APIControllerTest, VibrationOffSendsNothing) {
    CZ_APIController::VibrationAsPop();
    CZ_APIController::VibrationAsPeek();
    CZ_APIController::VibrationAsNope();
    CZ_APIController::isVibrationEnable = false;
    for (int ms : {1, 20, 40, 200, 5000}) CZ_APIController::Vibration(ms);
    CZ_APIController::VibrationAsPop();
    EXPECT_EQ(Plugin().Vibrations(), (std::vector<std::int32_t>{40, 20, 200}));
}

// The first half relies on the fixture starting on a platform other than Android: the answer is
// false and the plug-in sees no call at all. Only after the switch to Android does its own answer
// come through.
TEST_F(CZ_APIControllerTest, HasVibratorAsksThePluginOnPhonesOnly) {
    EXPECT_FALSE(CZ_APIController::HasVibrator());
    EXPECT_FALSE(Plugin().WasCalled("CZ_HasVibration"));
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_TRUE(CZ_APIController::HasVibrator());
    EXPECT_TRUE(Plugin().WasCalled("CZ_HasVibration"));
}

// The plug-in is told up front that storage is granted, so a denied answer can come only from the
// controller's own request count. One request for the camera raises that count to 1, and from then
// on storage reads as granted although it was never requested itself.
TEST_F(CZ_APIControllerTest, PermissionStateIsDeniedWithoutAskingUntilTheFirstRequest) {
    const std::string storage = "android.permission.READ_EXTERNAL_STORAGE";
    Plugin().SetPermissionState(storage, platform::PluginPermissionState::Granted);
    EXPECT_EQ(CZ_APIController::CheckPermissionState(Permission::READ_EXTERNAL_STORAGE), State::PERMISSION_DENIED);
    EXPECT_FALSE(Plugin().WasCalled("CZ_PermissionState"));
    // A request of any permission counts.
    Plugin().SetPermissionAnswer("android.permission.CAMERA", platform::PluginPermissionState::DeniedNeverAsk);
    CZ_APIController::RequestPermission(Permission::CAMERA);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_PERMISSION_REQUEST_TIME"), 1);
    EXPECT_EQ(Plugin().PermissionRequests(), std::vector<std::string>{"android.permission.CAMERA"});
    EXPECT_EQ(CZ_APIController::CheckPermissionState(Permission::READ_EXTERNAL_STORAGE), State::PERMISSION_GRANTED);
    EXPECT_EQ(CZ_APIController::CheckPermissionState(Permission::CAMERA), State::PERMISSION_DENIED_NEVER_ASK);
    EXPECT_TRUE(CZ_APIController::CheckPermission(Permission::READ_EXTERNAL_STORAGE));
    // A permission denied for good must not ask for an explaining dialog.
    EXPECT_FALSE(CZ_APIController::CheckPermissionNeedShowDialog(Permission::CAMERA));
    EXPECT_EQ(CZ_APIController::PermissionText(Permission::WRITE_EXTERNAL_STORAGE),
              "android.permission.WRITE_EXTERNAL_STORAGE");
}

TEST_F(CZ_APIControllerTest, ToastsAreKeptAndWithoutThePluginLogUnsupported) {
    CZ_APIController::ShowToastMessage("Upload success");
    EXPECT_EQ(Plugin().Toasts(), std::vector<std::string>{"Upload success"});
    // With the plug-in closed, a toast and a share must each leave one warning and not fail, hence
    // the same text twice.
    platform::PlatformServices::Close();
    engine::LogCapture capture;
    CZ_APIController::ShowToastMessage("lost");
    CZ_APIController::Share("Tuneway", "Look");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Warning), (std::vector<std::string>{"Unsupport platform", "Unsupport platform"}));
}

TEST_F(CZ_APIControllerTest, DialogAnswersFromThePluginsThreadRunOnTheMainThreadNextFrame) {
    std::vector<std::string> answers;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    auto note = [&](const char* what) {
        // The text pointer is captured by value because it is a parameter of the outer lambda and
        // ends with that call; the locals of the test are captured by reference and outlive the
        // dialogs' answers.
        return [&, what] {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            answers.push_back(what);
        };
    };
    CZ_APIController::ShowAlertDialog("Permission Require!", "Allow the read permission to select your song", "OK",
                                      std::make_shared<CZDialogCallback>(note("ok"), note("no")));
    CZ_APIController::ShowAlertDialog("Quit?", "Leave", "Yes", "No",
                                      std::make_shared<CZDialogCallback>(note("yes"), note("cancel")));
    ASSERT_EQ(Plugin().Dialogs().size(), 2u);
    EXPECT_EQ(Plugin().Calls()[0].method, "CZ_AlertDialog");
    EXPECT_EQ(Plugin().Calls()[1].method, "CZ_AlertDialogWithCallback");
    // The index is the order in which the dialogs were shown, the flag tells the positive button
    // from the negative one. So dialog 0 gives "ok" and dialog 1 gives "cancel".
    EXPECT_TRUE(Plugin().Answer(0, true));
    EXPECT_TRUE(Plugin().Answer(1, false));
    EXPECT_TRUE(answers.empty());  // queued for the main thread
    Frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_TRUE(onMain);
}

TEST_F(CZ_APIControllerTest, DatePickerPassesOnlyItsCallbackAndGetsTheScriptedDate) {
    std::string picked;
    Plugin().SetPickedDate("2025-12-24");
    CZ_APIController::ShowDatePickerWithCallback("OK", "Cancel",
                                                 std::make_shared<CZDatePickerCallback>([&](const std::string& d) { picked = d; }));
    // One argument means that the "OK" and "Cancel" texts were left out and the callback alone was
    // handed over.
    ASSERT_EQ(Plugin().Calls().back().args.size(), 1u);
    EXPECT_TRUE(Plugin().PickDate(0));
    Frame();
    EXPECT_EQ(picked, "2025-12-24");
}

TEST_F(CZ_APIControllerTest, ShareChecksThePathAndTheAuthority) {
    const auto gif = dataDir / "last.gif";
    std::ofstream(gif) << "GIF89a";
    CZ_APIController::Share(gif.string(), "Tuneway", "Look at this", CZ_APIController::ShareType::GIF);
    CZ_APIController::Share("Tuneway", "Play with me");
    ASSERT_EQ(Plugin().Shares().size(), 2u);
    EXPECT_EQ(Plugin().Shares()[0].shareType, 1);
    EXPECT_EQ(Plugin().Shares()[0].authority, "tuneway");
    // The overload without media sends an empty path and type 0, the value of Image, so the path
    // and not the type tells that there is no picture.
    EXPECT_EQ(Plugin().Shares()[1].mediaPath, "");
    EXPECT_EQ(Plugin().Shares()[1].shareType, 0);

    try {
        CZ_APIController::Share((dataDir / "gone.gif").string(), "Tuneway", "Look", CZ_APIController::ShareType::GIF);
        ADD_FAILURE() << "a missing file was shared";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "File not found at " + (dataDir / "gone.gif").string());
    }
    engine::Application::SetIdentifier("");
    EXPECT_THROW(CZ_APIController::Share("Tuneway", "Look"), std::invalid_argument);
    // Neither of the two refused shares may have reached the plug-in, so the count stays at 2.
    EXPECT_EQ(Plugin().Shares().size(), 2u);
}

TEST_F(CZ_APIControllerTest, RateDialogAndEntryPoints) {
    CZ_APIController::ShowRateUsDialog();
    EXPECT_EQ(Plugin().RateDialogs(), 1);
    int positive = 0, negative = 0;
    CZ_APIController::PositiveCallback = [&] { ++positive; };
    CZ_APIController::NegativeCallback = [&] { ++negative; };
    CZ_APIController::AlertDialogCallbackFunction(0);
    CZ_APIController::AlertDialogCallbackFunction(2);
    // The callbacks are static and hold references to this test's locals, so they are cleared
    // before those go out of scope.
    CZ_APIController::PositiveCallback = nullptr;
    CZ_APIController::NegativeCallback = nullptr;
    EXPECT_EQ(positive, 1);
    EXPECT_EQ(negative, 1);
    bool called = false;
    CZ_APIController::RequestIDFA([&](auto) { called = true; });
    EXPECT_FALSE(called);
}

}  // namespace
