#include "platform/native/FilePicker.h"

#include <gtest/gtest.h>

namespace {

using platform::ReadPermission;

TEST(FilePickerTest, TheDesktopPickerAnswersWithTheFileHandedToItOnce) {
    platform::DesktopFilePicker picker("/music/a#b.ogg");
    EXPECT_EQ(picker.CheckReadPermission(), ReadPermission::Granted);
    std::vector<std::optional<std::string>> answers;
    auto record = [&](std::optional<std::string> path) { answers.push_back(std::move(path)); };
    picker.PickFile("audio/*", record);
    picker.PickFile("audio/*", record);  // nothing handed over again: cancelled
    picker.Offer("/music/c.wav");
    picker.PickFile("audio/*", record);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "/music/a#b.ogg");
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_EQ(answers[2], "/music/c.wav");
}

TEST(FilePickerTest, TheScriptedPickerAnswersWhenToldAndCountsRequests) {
    auto picker = std::make_shared<platform::ScriptedFilePicker>();
    picker->permission = ReadPermission::NotAsked;
    EXPECT_EQ(picker->CheckReadPermission(), ReadPermission::NotAsked);
    picker->RequestReadPermission();
    picker->OpenApplicationSettings();
    EXPECT_EQ(picker->permissionRequests, 1);
    EXPECT_EQ(picker->settingsOpened, 1);

    EXPECT_FALSE(picker->Answer("nobody asked"));
    std::optional<std::string> got = "unset";
    picker->PickFile("audio/*", [&](std::optional<std::string> path) { got = std::move(path); });
    EXPECT_TRUE(picker->pending());
    EXPECT_TRUE(picker->Answer(std::nullopt));
    EXPECT_EQ(got, std::nullopt);
    EXPECT_FALSE(picker->pending());

    platform::FilePicker::SetCurrent(picker);
    EXPECT_EQ(platform::FilePicker::Current(), picker);
    platform::FilePicker::SetCurrent(nullptr);  // back to the desktop picker
    EXPECT_EQ(platform::FilePicker::Current()->CheckReadPermission(), ReadPermission::Granted);
    EXPECT_NE(platform::FilePicker::Current(), picker);
}

}  // namespace
