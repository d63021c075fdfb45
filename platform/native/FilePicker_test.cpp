/*
 * Checks the path from a chooser's raw output to the answer a pick receives, along with the picker
 * that tests drive by hand. Tables cover the parsing of answers and exit statuses, while the
 * fixture runs real shell scripts named zenity, so process start, worker thread and polling are
 * exercised together. The environment, the data folder and the current picker are process-wide, so
 * tests that change them put values back for the ones that follow. The remembered folder also
 * outlives a single test.
 */
#include "platform/native/FilePicker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Paths.h"
#include "platform/native/DesktopFileChooser.h"

namespace {

using platform::ChooserAnswer;
using platform::ChooserKind;
using platform::DesktopFileChooser;
using platform::ReadPermission;

// Covers both accepted forms, a plain absolute path and a file URI with an empty or localhost
// host. Escapes are decoded, so %20 becomes a space and %23 a '#'. An encoded NUL (%00) and an
// escape cut short (%4) reject the whole answer instead of yielding a shortened path.
TEST(FilePickerTest, AChoosersAnswerNamesALocalFileOrNothing) {
    struct Case {
        const char* answer;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/home/p/My Song.mp3", "/home/p/My Song.mp3"},
        {"file:///home/p/My%20Song%23.ogg", "/home/p/My Song#.ogg"},
        {"file://localhost/tmp/a.wav", "/tmp/a.wav"},
        {"file://server/share/a.wav", std::nullopt},  // another machine
        {"https://host/a.mp3", std::nullopt},
        {"song.mp3", std::nullopt},  // relative
        {"file:///tmp/a%00.wav", std::nullopt},
        {"file:///tmp/a%4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::LocalPathOfAnswer(c.answer), c.path) << c.answer;
}

// Status 0 alone is not enough for a pick: the output must also name a local file once its line
// end is removed. Status 1 is a cancel, and the other non-zero statuses listed are failures.
TEST(FilePickerTest, AChooserProgramsStatusSaysPickedCancelledOrFailed) {
    struct Case {
        int status;
        const char* output;
        ChooserAnswer::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {0, "/music/a.flac\n", ChooserAnswer::Kind::Picked, "/music/a.flac"},
        {1, "", ChooserAnswer::Kind::Cancelled, ""},  // Cancel, Escape or closed
        {0, "\n", ChooserAnswer::Kind::Failed, ""},
        {0, "smb://x/a.ogg\n", ChooserAnswer::Kind::Failed, ""},
        {5, "", ChooserAnswer::Kind::Failed, ""},
        {-1, "", ChooserAnswer::Kind::Failed, ""},
    };
    for (const auto& c : cases) {
        const ChooserAnswer answer = DesktopFileChooser::AnswerOfProgram(c.status, c.output);
        EXPECT_EQ(answer.kind, c.kind) << c.status << " " << c.output;
        EXPECT_EQ(answer.path, c.path);
        // An error text is present exactly when the answer is a failure; a cancel carries none.
        EXPECT_EQ(answer.kind == ChooserAnswer::Kind::Failed, !answer.error.empty());
    }
}

TEST(FilePickerTest, ChooserCommandsFilterAudioAndStartInTheLastFolder) {
    const auto zenity = DesktopFileChooser::CommandFor(ChooserKind::Zenity, "Choose a song", "/music");
    ASSERT_GE(zenity.size(), 4u);
    EXPECT_EQ(zenity[0], "zenity");
    // The folder goes in as "/music" and comes out with a slash added, which marks it as a folder
    // to start in rather than a file to preselect.
    EXPECT_EQ(zenity.back(), "--filename=/music/");
    bool audioFilter = false;
    // Both patterns must sit in the same argument, so a filter split over several arguments would
    // not pass.
    for (const auto& arg : zenity) audioFilter |= arg.find("*.mp3") != std::string::npos && arg.find("*.flac") != std::string::npos;
    EXPECT_TRUE(audioFilter);
    const auto kdialog = DesktopFileChooser::CommandFor(ChooserKind::KDialog, "Choose a song", "");
    ASSERT_FALSE(kdialog.empty());
    EXPECT_EQ(kdialog[0], "kdialog");
    EXPECT_NE(kdialog.back().find("*.aiff"), std::string::npos);
    EXPECT_TRUE(DesktopFileChooser::CommandFor(ChooserKind::None, "x", "").empty());
}

// A stand-in chooser program on a private search path: it answers with a file in the folder it was opened in.
class FakeChooser : public ::testing::Test {
protected:
    // Saves the process-wide settings before a test changes them. The process id in the folder
    // name keeps test runs going on at the same time apart.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tuneway-chooser-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "bin");
        std::filesystem::create_directories(dir_ / "data");
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null, hence the fallback to "".
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        savedDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        previousData_ = engine::Paths::DataDir();
        engine::Paths::SetDataDir((dir_ / "data").string());
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        // An empty saved value is taken as "was not set", so the variable is removed rather than
        // set to "".
        if (savedDisplay_.empty()) ::unsetenv("DISPLAY"); else ::setenv("DISPLAY", savedDisplay_.c_str(), 1);
        engine::Paths::SetDataDir(previousData_);
        std::filesystem::remove_all(dir_);
    }
    // Installs a shell script as zenity and puts its folder first in PATH, so it is found before
    // an installed zenity. Calling it again replaces the script.
    void WriteChooser(const std::string& body) {
        const auto file = dir_ / "bin" / "zenity";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable and run.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        ::setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    // Plays the part of the frame loop: starts a pick, then polls until the callback has run. A
    // cancel and a timeout both return none, so callers check answered to tell them apart.
    static std::optional<std::string> PickAndWait(platform::DesktopFilePicker& picker, bool& answered) {
        std::optional<std::string> got;
        answered = false;
        picker.PickFile("audio/*", [&](std::optional<std::string> path) {
            answered = true;
            got = std::move(path);
        });
        // Waits at most 500 rounds of 10 ms, about five seconds. A pick answered inside PickFile
        // skips the loop.
        for (int i = 0; i < 500 && !answered; ++i) {
            picker.Poll();
            if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return got;
    }
    std::filesystem::path dir_;
    std::string savedPath_, savedDisplay_, previousData_;
};

TEST_F(FakeChooser, ThePickerOpensTheDesktopsChooserAndRemembersTheFolder) {
    // Prints the folder it was started in (from --filename=DIR/) plus a file name.
    WriteChooser("for a; do case \"$a\" in --filename=*) start=${a#--filename=};; esac; done\n"
                 "echo \"${start:-/nowhere/}picked.ogg\"");
    ::setenv("DISPLAY", ":99", 1);
    // The portal is left out, so a portal running on the session bus can't be chosen ahead of the
    // script.
    ASSERT_EQ(DesktopFileChooser::Detect((dir_ / "bin").string(), false), ChooserKind::Zenity);

    platform::DesktopFilePicker picker(ChooserKind::Zenity);
    EXPECT_EQ(picker.Unavailable(), "");
    bool answered = false;
    // No folder is known yet, so the script gets no --filename and falls back to /nowhere/. That
    // folder need not exist: the picker takes the path as given and remembers its parent.
    EXPECT_EQ(PickAndWait(picker, answered), "/nowhere/picked.ogg");
    ASSERT_TRUE(answered);
    EXPECT_EQ(platform::DesktopFilePicker::LastFolder(), "/nowhere");

    // The next chooser opens where the player last picked, also after a restart (kept in the data folder).
    platform::DesktopFilePicker::RememberFolderOf((dir_ / "data" / "x.ogg").string());
    // The script now starts in the data folder and prints a path inside it, which shows that the
    // remembered folder reached the command line.
    EXPECT_EQ(PickAndWait(picker, answered), (dir_ / "data" / "picked.ogg").string());
    std::ifstream kept(dir_ / "data" / "file_chooser_folder.txt");
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, (dir_ / "data").string());
}

TEST_F(FakeChooser, ACancelledOrBrokenChooserAnswersNoFile) {
    // In order: a cancel, an unexpected status, a relative path with status 0, and a script killed
    // by a signal. The callback must run each time, or the waiting flow would hang.
    for (const char* body : {"exit 1", "exit 3", "echo relative.ogg", "kill -9 $$"}) {
        WriteChooser(body);
        platform::DesktopFilePicker picker(ChooserKind::Zenity);
        bool answered = false;
        EXPECT_EQ(PickAndWait(picker, answered), std::nullopt) << body;
        EXPECT_TRUE(answered) << body;
    }
}

TEST_F(FakeChooser, WithNoChooserThePickerSaysSoAndAnswersAtOnce) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    WriteChooser("echo /x.ogg");
    // The program is present but there is no display to open it on, so nothing is detected. The
    // next check is the reverse: a display, but no program on the search path.
    EXPECT_EQ(DesktopFileChooser::Detect((dir_ / "bin").string(), false), ChooserKind::None);
    ::setenv("DISPLAY", ":99", 1);
    EXPECT_EQ(DesktopFileChooser::Detect((dir_ / "nothing").string(), false), ChooserKind::None);

    platform::DesktopFilePicker picker(ChooserKind::None);
    EXPECT_NE(picker.Unavailable().find("No file chooser"), std::string::npos);
    bool answered = false;
    EXPECT_EQ(PickAndWait(picker, answered), std::nullopt);
    EXPECT_TRUE(answered);
    // A handed-over file (a drop) is still taken.
    picker.Offer("/music/dropped.wav");
    EXPECT_EQ(picker.Unavailable(), "");
    EXPECT_EQ(PickAndWait(picker, answered), "/music/dropped.wav");
}

TEST(FilePickerTest, TheDesktopPickerAnswersWithTheFileHandedToItOnce) {
    // The '#' must come back unchanged, because a handed-over path is not parsed as a URI.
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
    // Starts with a value so that none afterwards proves the callback ran.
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
