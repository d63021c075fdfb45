/*
 * Drives the problem-report form in a booted test world and checks what the player would see and
 * what would be sent. A test sets a platform, lets a report be created over some frames, then
 * fills the fields directly or by fed taps and keys and submits. The outcome is read from the
 * form's controls and, with the folder platform, from the files written under the report's
 * identifier. The reporting client, its frame source and the input are static state, so they are
 * set before a report starts and reset after the test.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "platform/userreport/UserReportingClient.h"
#include "ui/settings/UI_UserReportingScript.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::userreport;

// Sends nothing and answers every report as failed.
class FailingPlatform : public IUserReportingPlatform {
public:
    void Post(const std::string&, const std::string&, const std::string&, std::function<void(float, float)>,
              std::function<void(bool, const std::string&)> done) override {
        if (done) done(false, "");
    }
    void SendUserReport(const UserReport&, std::function<void(float, float)>, std::function<void(bool)> done) override {
        if (done) done(false);
    }
};

class UserReportFormTest : public ui_testing::ScreenFixture {
protected:
    // Input, client and frame source are static and would outlive this test's world: keys still
    // held or a made-up frame source would leak into the next test. They are reset before the
    // fixture takes the world down.
    void TearDown() override {
        engine::Input::Reset();
        UserReporting::Reset();
        UserReporting::SetFrameSource(nullptr);
        ScreenFixture::TearDown();
    }
    // The form's page opened by a report, as the settings box's report button does.
    UI_UserReportingScript* OpenReport(std::unique_ptr<IUserReportingPlatform> platform = nullptr) {
        // Without a platform of its own a test gets the folder one, which leaves a sent report in
        // a folder named by its identifier for the test to read.
        if (!platform) platform = std::make_unique<FolderUserReportingPlatform>((dataDir / "user_reports").string());
        // The platform is set before the boot and the start, so the report is made by the client
        // that will send it.
        UserReporting::Configure(std::move(platform));
        Boot();
        UI_UserReportingScript::StartReport();
        Frames(3);
        return Find<UI_UserReportingScript>();
    }
    // Sets the texts without focus or keys. The upload button follows on the form's next update,
    // so a caller that checks it has to run a frame first.
    static void Fill(UI_UserReportingScript& form, const std::string& summary, const std::string& description,
                     const std::string& email) {
        form.SummaryInput->SetText(summary);
        form.DescriptionInput->SetText(description);
        form.EmailInput->SetText(email);
    }
    // One frame with what was fed to the input since the last.
    void Step() {
        // Input fed since the last step has to become current before Tick, where the components
        // read it; the other order would delay it by a frame.
        engine::Time::BeginFrame(0.05f);
        engine::Input::BeginFrame();
        world.Tick();
    }
    // A tap on the middle of a control, as a finger gives it.
    void TapOn(engine::Component& c) {
        const engine::Vector2 at = dynamic_cast<engine::ui::RectTransform*>(c.transform())->worldRect().center();
        engine::Input::FeedPointer(1, engine::PointerPhase::Down, at);
        Step();
        engine::Input::FeedPointer(1, engine::PointerPhase::Up, at);
        Step();
    }
    // Taps the field and types into it: text, with "\b" for one Backspace.
    void TypeInto(engine::ui::InputField& field, const std::vector<std::string>& typed) {
        // A focused field gets no second tap, so typing goes on from where the last call left it.
        if (!field.isFocused()) TapOn(field);
        for (const auto& t : typed) {
            // Backspace and Enter reach a field as edit keys, not as characters. The whole list is
            // fed before the next step, so the field gets it in one frame, in the order given.
            if (t == "\b")
                engine::Input::FeedEditKey(engine::EditKey::Backspace);
            else if (t == "\n")
                engine::Input::FeedEditKey(engine::EditKey::Enter);
            else
                engine::Input::FeedText(t);
        }
        Step();
        Step();  // the form reads the fields once a frame, possibly before they took this frame's typing
    }
    static std::string PlatformVersion(const UserReport& report) {
        for (const auto& d : report.dimensions)
            if (d.name == "Platform.Version") return d.value;
        return "(none)";
    }
};

TEST_F(UserReportFormTest, TheUploadButtonWaitsForSummaryDescriptionAndEmail) {
    UI_UserReportingScript* form = OpenReport();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->State(), UserReportingState::ShowingForm);
    EXPECT_TRUE(form->UserReportForm->activeSelf());
    EXPECT_FALSE(form->SubmittingPopup->activeSelf());
    EXPECT_FALSE(form->ErrorPopup->activeSelf());
    const struct {
        const char *summary, *description, *email;
        bool enabled;
    } cases[] = {
        {"", "", "", false},
        {"Freeze", "", "", false},
        {"Freeze", "After the second song", "", false},
        {"", "After the second song", "me@example.org", false},
        {"Freeze", "", "me@example.org", false},
        {"Freeze", "After the second song", "me@example.org", true},
    };
    // One form serves all rows, and a row replaces all three texts, so nothing is carried over.
    // The frame lets the form read the fields and set the button.
    for (const auto& c : cases) {
        Fill(*form, c.summary, c.description, c.email);
        Frame();
        EXPECT_EQ(form->UploadButton->interactable(), c.enabled) << c.summary << "|" << c.description << "|" << c.email;
    }
    if (const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR")) {
        std::string error;
        EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/UserReport.png", error)) << error;
    }
}

TEST_F(UserReportFormTest, TypingIntoTheFieldsEnablesSendingAndTheSentReportHoldsWhatWasTyped) {
    UI_UserReportingScript* form = OpenReport();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->State(), UserReportingState::ShowingForm);
    ASSERT_TRUE(form->SummaryInput && form->DescriptionInput && form->EmailInput);
    engine::ui::InputField* summary = form->SummaryInput.get();
    engine::ui::InputField* description = form->DescriptionInput.get();
    engine::ui::InputField* email = form->EmailInput.get();
    if (const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR")) {
        std::string error;
        EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/UserReportEmpty.png", error)) << error;
    }
    // The steps build on each other: a row types on top of what the rows before left. The 14
    // backspaces match the 14 characters of the address, so the button goes off again; six more
    // empty "Freeze" the same way.
    const struct {
        engine::ui::InputField* field;
        std::vector<std::string> typed;
        bool enabled;
    } steps[] = {
        {summary, {"Fre", "eze"}, false},
        {description, {"Stopped after", "\n", "the second song"}, false},
        {email, {"me@example.org"}, true},
        {email, std::vector<std::string>(14, "\b"), false},  // emptied again by the keyboard
        {email, {"me@example.org"}, true},
        {summary, {"\b", "\b", "\b", "\b", "\b", "\b"}, false},
        {summary, {"Fr\xC3\xB8z\xC3\xA9", "\b", "e"}, true},
    };
    for (const auto& s : steps) {
        TypeInto(*s.field, s.typed);
        EXPECT_TRUE(s.field->isFocused());
        EXPECT_EQ(form->UploadButton->interactable(), s.enabled) << summary->text() << "|" << description->text() << "|" << email->text();
    }
    // The last step typed "Frøzé", one Backspace and "e". The é is two bytes in UTF-8 and the
    // single Backspace took both; removing one byte would have left a broken character before the
    // e.
    EXPECT_EQ(summary->text(), "Fr\xC3\xB8ze");
    EXPECT_EQ(description->text(), "Stopped after\nthe second song");
    EXPECT_FALSE(description->isFocused());
    if (const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR")) {
        std::string error;
        EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/UserReportTyped.png", error)) << error;
    }

    // Sent by a tap on the upload button; the report carries the typed texts and the fields empty.
    const std::string id = form->CurrentUserReport->identifier;
    TapOn(*form->UploadButton.get());
    EXPECT_EQ(summary->text(), "");
    EXPECT_EQ(email->text(), "");
    Frames(2);
    const auto json = nlohmann::json::parse(std::ifstream(dataDir / "user_reports" / id / "report.json"));
    EXPECT_EQ(json["summary"], "Fr\xC3\xB8ze");
    EXPECT_EQ(json["fields"][1], (nlohmann::json{{"name", "Description"}, {"value", "Stopped after\nthe second song"}}));
    EXPECT_EQ(json["fields"][2], (nlohmann::json{{"name", "EmailInput"}, {"value", "me@example.org"}}));
}

TEST_F(UserReportFormTest, LeftShiftAltAndBStartAReportOnlyWhereTheShortcutIsOn) {
    UserReporting::Configure(std::make_unique<FolderUserReportingPlatform>((dataDir / "user_reports").string()));
    using engine::KeyCode;
    const struct {
        bool enabled;
        std::vector<KeyCode> held;  // pressed a frame before B
        bool starts;
    } cases[] = {
        {true, {KeyCode::LeftShift, KeyCode::LeftAlt}, true},
        {true, {KeyCode::LeftShift}, false},
        {true, {KeyCode::LeftAlt}, false},
        {true, {}, false},
        {false, {KeyCode::LeftShift, KeyCode::LeftAlt}, false},
    };
    for (const auto& c : cases) {
        auto* form = world.CreateGameObject("Form")->AddComponent<UI_UserReportingScript>();
        form->IsHotkeyEnabled = c.enabled;
        Step();
        for (KeyCode k : c.held) engine::Input::FeedKey(k, true);
        // The modifiers get a step of their own, so they are already held when B goes down.
        Step();
        engine::Input::FeedKey(KeyCode::B, true);
        Step();
        Step();
        EXPECT_EQ(form->CurrentUserReport != nullptr, c.starts) << c.enabled << " " << c.held.size();
        // The form and the key state go before the next case. Without the reset Left Alt would
        // still be held from the first case, and the second, with Left Shift alone, would start a
        // report.
        world.Destroy(form->gameObject());
        engine::Input::Reset();
        Step();
    }
}

TEST_F(UserReportFormTest, PlatformAndVersionComeFromTheLastEntriesOfTheDeviceData) {
    // A form of its own, outside any page.
    UserReporting::Configure(std::make_unique<FolderUserReportingPlatform>((dataDir / "user_reports").string()));
    auto* form = world.CreateGameObject("Form")->AddComponent<UI_UserReportingScript>();
    form->CreateUserReport();
    Frames(2);
    ASSERT_NE(form->CurrentUserReport, nullptr);
    EXPECT_EQ(PlatformVersion(*form->CurrentUserReport), "Linux.1.0.0");
    // A missing platform reads "Unknown" and a missing version "0.0", joined by a dot. Of repeated
    // names the last wins: Platform A, Version 1, Platform B gives "B.1".
    const struct {
        std::vector<UserReportNamedValue> metadata;
        const char* value;
    } cases[] = {
        {{}, "Unknown.0.0"},
        {{{"DeviceModel", "Desktop"}}, "Unknown.0.0"},
        {{{"Platform", "Linux"}}, "Linux.0.0"},
        {{{"Version", "2.1"}}, "Unknown.2.1"},
        {{{"Platform", "A"}, {"Version", "1"}, {"Platform", "B"}}, "B.1"},
    };
    for (const auto& c : cases) {
        // The report of the round before is dropped first, and the metadata is replaced before the
        // next one is created, because the dimension is made from it at creation.
        form->CancelUserReport();
        UserReporting::CurrentClient()->deviceMetadata = c.metadata;
        form->CreateUserReport();
        Frames(2);
        ASSERT_NE(form->CurrentUserReport, nullptr);
        EXPECT_EQ(PlatformVersion(*form->CurrentUserReport), c.value);
    }
}

TEST_F(UserReportFormTest, ASentReportIsWrittenWithTheFormsFieldsAndScreenshots) {
    // Set before the report is opened, as the screenshots are taken while it is created. The frame
    // is 1080 by 1920 pixels of four bytes, 8,294,400 bytes in all, with the value 200 throughout.
    UserReporting::SetFrameSource([](int& w, int& h, std::vector<std::uint8_t>& rgba) {
        w = 1080;
        h = 1920;
        rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
        return true;
    });
    UI_UserReportingScript* form = OpenReport();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->ThumbnailViewer->sprite(), nullptr);
    // The thumbnail fits into 512 with the shape kept: 1920 becomes 512, and 1080 * 512 / 1920 =
    // 288.
    EXPECT_EQ(form->ThumbnailViewer->sprite()->rect.width, 288.f);
    EXPECT_EQ(form->ThumbnailViewer->sprite()->rect.height, 512.f);
    const std::string id = form->CurrentUserReport->identifier;
    int submitting = 0;
    auto connection = form->UserReportSubmitting.Connect([&] { ++submitting; });
    Fill(*form, "Freeze", "After the second song", "me@example.org");
    form->categoryValue = 1;
    form->SubmitUserReport();
    // The state changes inside the call and the event has already fired once; the answer comes
    // with the next frame, which returns the form to Idle.
    EXPECT_EQ(form->State(), UserReportingState::SubmittingForm);
    EXPECT_EQ(submitting, 1);
    EXPECT_EQ(form->SummaryInput->text(), "");  // the form empties at once
    Frame();
    EXPECT_EQ(form->State(), UserReportingState::Idle);
    EXPECT_EQ(form->ProgressText->text(), "100.00%");
    EXPECT_FALSE(form->ErrorPopup->activeSelf());

    const fs::path dir = dataDir / "user_reports" / id;
    const auto json = nlohmann::json::parse(std::ifstream(dir / "report.json"));
    EXPECT_EQ(json["summary"], "Freeze");
    EXPECT_EQ(json["fields"], (nlohmann::json{{{"name", "Category"}, {"value", "Songs and play"}},
                                              {{"name", "Description"}, {"value", "After the second song"}},
                                              {{"name", "EmailInput"}, {"value", "me@example.org"}}}));
    EXPECT_EQ(json["dimensions"][0], (nlohmann::json{{"name", "Platform.Version"}, {"value", "Linux.1.0.0"}}));
    EXPECT_EQ(json["dimensions"][1], (nlohmann::json{{"name", "Category"}, {"value", "Songs and play"}}));
    // The full picture stays at 1080 by 1920, since both sides are below the limit of 2048; the
    // second entry is the thumbnail's 288 by 512.
    EXPECT_EQ(json["screenshots"], (nlohmann::json{{{"width", 1080}, {"height", 1920}}, {{"width", 288}, {"height", 512}}}));
    std::ifstream attachment(dir / "attachments" / "SampleAttachment.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(attachment), {}), "This is a sample attachment.");
    EXPECT_TRUE(fs::exists(dir / "thumbnail.png"));
    // Done and no notice up: the page goes.
    Frames(10);
    EXPECT_FALSE(views->IsOverPageLive(UI_UserReportingScript::kPage));
}

// Each failure sets its own time to hide the notice, and the earliest one hides it. With frames of
// 0.1 s the second failure comes at t0 + 5.3 s (50 + 2 + 1 frames), and its own time, t0 + 15.3 s,
// does not prolong the notice.
TEST_F(UserReportFormTest, TheErrorNoticeGoesTenSecondsAfterTheFirstOfTwoFailures) {
    UI_UserReportingScript* form = OpenReport(std::make_unique<FailingPlatform>());
    ASSERT_NE(form, nullptr);
    form->SubmitUserReport();
    Frame();  // failed at t0
    EXPECT_TRUE(form->ErrorPopup->activeSelf());
    EXPECT_EQ(form->CurrentUserReport, nullptr);  // dropped, not retried
    Frames(50);  // 5 s
    form->CreateUserReport();
    Frames(2);
    form->SubmitUserReport();
    Frame();  // the second failure
    Frames(46);  // t0 + 9.9 s
    EXPECT_TRUE(form->ErrorPopup->activeSelf());
    Frames(2);  // past t0 + 10 s
    EXPECT_FALSE(form->ErrorPopup->activeSelf());
}

}  // namespace
