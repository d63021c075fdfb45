#include "platform/native/NativePlugin.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace platform {
namespace {

struct CountingCallback : IPluginDialogCallback {
    int positive = 0;
    int negative = 0;
    void onPositiveButtonClick() override { ++positive; }
    void onNegativeButtonClick() override { ++negative; }
};

TEST(NativePlugin, ToastsAndVibrationsAreLoggedAndKept) {
    engine::LogCapture capture;
    NativePlugin plugin;
    plugin.CallStatic("CZ_ShowToastMessage", {std::string("Saved")});
    plugin.CallStatic("CZ_Vibration", {std::int32_t{40}});
    plugin.CallStatic("CZ_Vibration", {std::int32_t{20}});
    EXPECT_EQ(plugin.Toasts(), std::vector<std::string>{"Saved"});
    EXPECT_EQ(plugin.Vibrations(), (std::vector<std::int32_t>{40, 20}));
    EXPECT_TRUE(capture.Contains("Saved"));
}

TEST(NativePlugin, DialogAnswerRunsOneCallbackOnce) {
    NativePlugin plugin;
    auto cb = std::make_shared<CountingCallback>();
    plugin.CallStatic("CZ_AlertDialog", {std::string("Permission Require!"), std::string("Allow"),
                                         std::string("OK"), std::shared_ptr<IPluginDialogCallback>(cb)});
    ASSERT_EQ(plugin.Dialogs().size(), 1u);
    EXPECT_EQ(plugin.Dialogs()[0].title, "Permission Require!");
    EXPECT_EQ(plugin.Dialogs()[0].positiveText, "OK");
    EXPECT_TRUE(plugin.Answer(0, false));
    EXPECT_FALSE(plugin.Answer(0, true));
    EXPECT_FALSE(plugin.Answer(1, true));
    EXPECT_EQ(cb->positive, 0);
    EXPECT_EQ(cb->negative, 1);
    EXPECT_TRUE(plugin.Dialogs()[0].answered);
}

TEST(NativePlugin, UnknownMethodOrWrongArgumentsThrow) {
    NativePlugin plugin;
    EXPECT_THROW(plugin.CallStatic("CZ_NoSuchThing", {}), std::runtime_error);
    EXPECT_THROW(plugin.CallStatic("CZ_Vibration", {std::string("40")}), std::runtime_error);
    EXPECT_THROW(plugin.CallStatic("CZ_ShowToastMessage", {}), std::runtime_error);
    EXPECT_TRUE(plugin.Toasts().empty());
    EXPECT_TRUE(plugin.Vibrations().empty());
}

}  // namespace
}  // namespace platform
