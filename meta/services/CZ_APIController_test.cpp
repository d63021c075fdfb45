#include "meta/services/CZ_APIController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "meta/testing/ServicesFixture.h"

namespace {

class CZ_APIControllerTest : public meta_testing::ServicesFixture {};

TEST_F(CZ_APIControllerTest, VibrationsReachThePluginOnlyWhileEnabled) {
    CZ_APIController::VibrationAsPop();
    CZ_APIController::VibrationAsPeek();
    CZ_APIController::isVibrationEnable = false;
    CZ_APIController::VibrationAsPop();
    CZ_APIController::Vibration(200);
    EXPECT_EQ(Plugin().Vibrations(), (std::vector<std::int32_t>{40, 20}));
}

TEST_F(CZ_APIControllerTest, ToastsAreKeptAndWithoutThePluginLogUnsupported) {
    CZ_APIController::ShowToastMessage("Upload success");
    EXPECT_EQ(Plugin().Toasts(), std::vector<std::string>{"Upload success"});
    platform::PlatformServices::Close();
    engine::LogCapture capture;
    CZ_APIController::ShowToastMessage("lost");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Warning), std::vector<std::string>{"Unsupport platform"});
}

TEST_F(CZ_APIControllerTest, DialogAnswerRunsTheMatchingAction) {
    int positive = 0, negative = 0;
    CZ_APIController::ShowAlertDialog("Permission Require!", "Allow the read permission to select your song", "OK",
                                      std::make_shared<CZDialogCallback>([&] { ++positive; }, [&] { ++negative; }));
    ASSERT_EQ(Plugin().Dialogs().size(), 1u);
    EXPECT_EQ(Plugin().Dialogs()[0].message, "Allow the read permission to select your song");
    EXPECT_TRUE(Plugin().Answer(0, true));
    EXPECT_EQ(positive, 1);
    EXPECT_EQ(negative, 0);
}

}  // namespace
