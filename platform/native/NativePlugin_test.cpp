/*
 * Drives NativePlugin through CallStatic, by method name and boxed arguments, and checks what its
 * recording accessors then return. Each test builds its own plugin, so no scripted answer or
 * recorded call passes from one test to the next. The two callback structs stand on the game's
 * side: a test opens a dialog or picker with one, answers it through the plugin, then reads what
 * the callback stored.
 */
#include "platform/native/NativePlugin.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace platform {
namespace {

// The answer arrives on another thread, so the counts are atomic. The thread id is a plain field,
// and the tests read it right after Answer, so they depend on the callback having finished by the
// time Answer returns.
struct CountingCallback : IPluginDialogCallback {
    std::atomic<int> positive = 0;
    std::atomic<int> negative = 0;
    std::thread::id thread;
    void onPositiveButtonClick() override {
        thread = std::this_thread::get_id();
        ++positive;
    }
    void onNegativeButtonClick() override {
        thread = std::this_thread::get_id();
        ++negative;
    }
};

// The date is a plain string written by the callback, so PickDate too must not return before the
// callback is done.
struct DateCallback : IPluginDatePickerCallback {
    std::string date;
    void onResultClick(const std::string& d) override { date = d; }
};

TEST(NativePlugin, CallsAreKeptWithTheirArguments) {
    // Has to exist before the calls, because the last check looks for the toast's text in the log.
    engine::LogCapture capture;
    NativePlugin plugin;
    plugin.CallStatic("CZ_ShowToastMessage", {std::string("Saved")});
    plugin.CallStatic("CZ_Vibration", {std::int32_t{40}});
    plugin.CallStatic("CZ_ShowRateUsDialog", {});
    EXPECT_EQ(plugin.Toasts(), std::vector<std::string>{"Saved"});
    EXPECT_EQ(plugin.Vibrations(), std::vector<std::int32_t>{40});
    EXPECT_EQ(plugin.RateDialogs(), 1);
    ASSERT_EQ(plugin.Calls().size(), 3u);
    EXPECT_EQ(plugin.Calls()[1].method, "CZ_Vibration");
    EXPECT_EQ(std::get<std::int32_t>(plugin.Calls()[1].args[0]), 40);
    EXPECT_TRUE(capture.Contains("Saved"));
}

// The negative button is answered first, so a plugin that ran the wrong callback, or both, would
// show up in the two counts.
TEST(NativePlugin, DialogAnswerRunsOneCallbackOnceOnAWorkerThread) {
    NativePlugin plugin;
    auto cb = std::make_shared<CountingCallback>();
    plugin.CallStatic("CZ_AlertDialogWithCallback", {std::string("Quit?"), std::string("Leave the game"), std::string("Yes"),
                                                     std::string("No"), std::shared_ptr<IPluginDialogCallback>(cb)});
    ASSERT_EQ(plugin.Dialogs().size(), 1u);
    EXPECT_EQ(plugin.Dialogs()[0].negativeText, "No");
    EXPECT_TRUE(plugin.Answer(0, false));
    // An answered dialog stays closed, even for the other button.
    EXPECT_FALSE(plugin.Answer(0, true));
    // Only one dialog was opened, so index 1 is out of range and gives false instead of throwing.
    EXPECT_FALSE(plugin.Answer(1, true));
    EXPECT_EQ(cb->positive, 0);
    EXPECT_EQ(cb->negative, 1);
    EXPECT_NE(cb->thread, std::this_thread::get_id());
}

TEST(NativePlugin, DatePickerAnswersWithTheScriptedDate) {
    NativePlugin plugin;
    auto cb = std::make_shared<DateCallback>();
    plugin.SetPickedDate("2024-02-29");
    plugin.CallStatic("CZ_DatePickerWithCallback", {std::shared_ptr<IPluginDatePickerCallback>(cb)});
    EXPECT_TRUE(plugin.PickDate(0));
    EXPECT_FALSE(plugin.PickDate(0));
    EXPECT_EQ(cb->date, "2024-02-29");
}

// Walks one permission through denied (1), then denied for good (2), and checks that a later
// scripted grant no longer changes it.
TEST(NativePlugin, PermissionsFollowTheirScriptedStates) {
    NativePlugin plugin;
    const std::string storage = "android.permission.READ_EXTERNAL_STORAGE";
    const std::string camera = "android.permission.CAMERA";
    auto state = [&](const std::string& p) { return std::get<std::int32_t>(plugin.CallStatic("CZ_PermissionState", {p})); };
    auto ask = [&](const std::string& p) { plugin.CallStatic("CZ_RequestPermission", {p}); };
    auto rationale = [&](const std::string& p) {
        return std::get<bool>(plugin.CallStatic("CZ_PermissionNeedShowDialog", {p}));
    };
    EXPECT_EQ(state(storage), 1);
    // The state is denied both here and after the first request, but a rationale is wanted only
    // once the player has been asked and refused.
    EXPECT_FALSE(rationale(storage));
    plugin.SetPermissionAnswer(storage, PluginPermissionState::Denied);
    ask(storage);
    EXPECT_EQ(state(storage), 1);
    EXPECT_TRUE(rationale(storage));
    plugin.SetPermissionAnswer(storage, PluginPermissionState::DeniedNeverAsk);
    ask(storage);
    EXPECT_EQ(state(storage), 2);
    plugin.SetPermissionAnswer(storage, PluginPermissionState::Granted);
    ask(storage);  // denied for good: not asked again
    EXPECT_EQ(state(storage), 2);
    // No answer was scripted for the camera, so the default applies and the request is granted.
    ask(camera);
    EXPECT_TRUE(std::get<bool>(plugin.CallStatic("CZ_HasPermission", {camera})));
    // Three requests for storage and one for the camera: the one made after the final denial is
    // recorded too, although it changed nothing.
    EXPECT_EQ(plugin.PermissionRequests().size(), 4u);
}

TEST(NativePlugin, ShareNeedsAnExistingFileAndAnAuthority) {
    NativePlugin plugin;
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    auto file = std::filesystem::temp_directory_path() / ("share_" + std::to_string(::getpid()) + ".gif");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first share.
    std::ofstream(file) << "GIF89a";
    auto share = [&](const std::string& path, const std::string& authority) {
        plugin.CallStatic("CZ_NativeShare", {path, std::string("Tuneway"), std::string("Look"), authority, std::int32_t{1}});
    };
    EXPECT_THROW(share(file.string() + ".missing", "tuneway"), std::runtime_error);
    EXPECT_THROW(share(file.string(), ""), std::runtime_error);
    share(file.string(), "tuneway");
    // An empty path means a share without media, so the check for an existing file does not apply.
    share("", "tuneway");
    // The two shares that threw left no record.
    ASSERT_EQ(plugin.Shares().size(), 2u);
    EXPECT_EQ(plugin.Shares()[0].shareType, 1);
    EXPECT_EQ(plugin.Shares()[0].mediaPath, file.string());
    std::filesystem::remove(file);
}

// Covers an unknown name, an argument of the wrong kind (the text "40" where a number is due) and
// a missing argument. The rejected calls must leave no toast or vibration behind.
TEST(NativePlugin, UnknownMethodOrWrongArgumentsThrow) {
    NativePlugin plugin;
    EXPECT_THROW(plugin.CallStatic("CZ_NoSuchThing", {}), std::runtime_error);
    EXPECT_THROW(plugin.CallStatic("CZ_Vibration", {std::string("40")}), std::runtime_error);
    EXPECT_THROW(plugin.CallStatic("CZ_ShowToastMessage", {}), std::runtime_error);
    EXPECT_TRUE(plugin.Toasts().empty());
    EXPECT_TRUE(plugin.Vibrations().empty());
    EXPECT_FALSE(plugin.WasCalled("CZ_NoSuchThing"));
}

}  // namespace
}  // namespace platform
