/*
 * Runs a problem report from request to upload and shows the matching part of the form.
 * StartReport opens the page and either starts the awake form or leaves a pending flag for the
 * next form's Start. CreateUserReport asks the client for screenshots and a report,
 * SubmitUserReport fills it from the inputs and sends it, and the client's callbacks move the
 * flags on. State derives the current step from those flags, and Update applies it to the controls
 * each frame. Update also drives the client.
 */
#include "ui/settings/UI_UserReportingScript.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Texture2D.h"
#include "framework/Utility/Utility.h"
#include "game/songs/CoverImage.h"
#include "platform/localization/Localization.h"
#include "platform/userreport/UserReportingClient.h"
#include "viewsystem/ViewController.h"

using platform::userreport::UserReport;
using platform::userreport::UserReporting;
using platform::userreport::UserReportingClient;

namespace {
std::string TextOf(const engine::Ref<engine::ui::InputField>& f) { return f ? f->text() : std::string(); }
// Update calls this every frame, so the text is written only when it differs; EnableCanvas below
// compares first for the same reason.
void SetTextOf(engine::Ref<engine::ui::Text>& t, const std::string& value) {
    if (auto* text = t.get(); text && text->text() != value) text->SetText(value);
}
void Empty(engine::Ref<engine::ui::InputField>& f) {
    if (auto* field = f.get()) field->SetText("");
}
void EnableCanvas(engine::Ref<engine::GameObject>& g, bool on) {
    if (auto* go = g.get(); go && go->activeSelf() != on) go->SetActive(on);
}
void Interactable(engine::Ref<engine::ui::Button>& b, bool on) {
    if (auto* button = b.get()) button->SetInteractable(on);
}
}  // namespace

// A copy takes over only the configuration and the paths. Bound controls, the current report,
// progress flags, connections and the thumbnail stay with the source, and the copy binds its own
// controls in Awake.
UI_UserReportingScript::UI_UserReportingScript(const UI_UserReportingScript& o)
    : engine::Cloneable<UI_UserReportingScript>(o),
      categoryOptions(o.categoryOptions),
      IsHotkeyEnabled(o.IsHotkeyEnabled),
      IsInSilentMode(o.IsInSilentMode),
      IsSelfReporting(o.IsSelfReporting),
      SendEventsToAnalytics(o.SendEventsToAnalytics),
      UserReportingPlatform(o.UserReportingPlatform),
      paths_(o.paths_) {}

// Defaulted here, where Sprite and Texture2D are complete types, because the owning pointers need
// that to delete them.
UI_UserReportingScript::~UI_UserReportingScript() = default;

void UI_UserReportingScript::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"CategoryDropdown", "CategoryButton", "SummaryInput", "DescriptionInput", "EmailInput", "UserReportForm",
                         "SubmittingPopup", "ErrorPopup", "ProgressText", "ThumbnailViewer", "UserReportButton", "UploadButton",
                         "CancelButton"});
    screen_fields::Read(fields, "categoryOptions", categoryOptions);
    screen_fields::Read(fields, "IsHotkeyEnabled", IsHotkeyEnabled);
    screen_fields::Read(fields, "IsInSilentMode", IsInSilentMode);
    screen_fields::Read(fields, "IsSelfReporting", IsSelfReporting);
    screen_fields::Read(fields, "SendEventsToAnalytics", SendEventsToAnalytics);
    // The field is a plain switch, translated here into the enum; the local starts as false, which
    // stands for the default platform.
    bool async = false;
    screen_fields::Read(fields, "asyncPlatform", async);
    UserReportingPlatform = async ? UserReportingPlatformType::Async : UserReportingPlatformType::Default;
}

void UI_UserReportingScript::Awake() {
    paths_.Bind(*this, "CategoryDropdown", CategoryDropdown);
    paths_.Bind(*this, "CategoryButton", CategoryButton);
    paths_.Bind(*this, "SummaryInput", SummaryInput);
    paths_.Bind(*this, "DescriptionInput", DescriptionInput);
    paths_.Bind(*this, "EmailInput", EmailInput);
    paths_.Bind(*this, "UserReportForm", UserReportForm);
    paths_.Bind(*this, "SubmittingPopup", SubmittingPopup);
    paths_.Bind(*this, "ErrorPopup", ErrorPopup);
    paths_.Bind(*this, "ProgressText", ProgressText);
    paths_.Bind(*this, "ThumbnailViewer", ThumbnailViewer);
    paths_.Bind(*this, "UserReportButton", UserReportButton);
    paths_.Bind(*this, "UploadButton", UploadButton);
    paths_.Bind(*this, "CancelButton", CancelButton);
    // The form that woke last is the one StartReport talks to.
    instance_ = engine::Ref<UI_UserReportingScript>(this);
}

void UI_UserReportingScript::Start() {
    // The form's inputs and buttons need an event system to receive input, so one is created when
    // the world has none yet.
    if (!engine::ui::EventSystem::current()) {
        engine::GameObject* go = gameObject()->world().CreateGameObject("EventSystem");
        go->AddComponent<engine::ui::EventSystem>();
        go->AddComponent<engine::ui::PointerInputModule>();
    }
    // This build knows only its own client: an asynchronous platform is not found and the default one serves.
    if (UserReportingPlatform == UserReportingPlatformType::Async)
        engine::Log::Info("[UserReporting] No asynchronous platform here; the default one is used");
    // A client that is already set up is kept, so its configuration is not replaced by opening the
    // form.
    if (!UserReporting::CurrentClient()) UserReporting::Configure();
    if (auto* client = UserReporting::CurrentClient()) {
        // The project id goes into a path: only a plain id is sent.
        std::string project;
        // Other characters are dropped, not escaped: "a/b-1" becomes "ab-1" and cannot add a path
        // segment. The cast matters because isalnum is undefined for negative char values.
        for (char c : client->ProjectIdentifier())
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') project += c;
        client->Platform().Post(fmt::format("/api/userreporting/projects/{}/ping", project), "application/json",
                                "\"Ping\"", nullptr, nullptr);
    }
    const auto click = [this](engine::Ref<engine::ui::Button>& b, std::function<void()> action) {
        if (auto* c = b.get()) wiring_ += c->onClick.Connect(std::move(action));
    };
    click(UserReportButton, [this] { CreateUserReport(); });
    click(UploadButton, [this] { SubmitUserReport(); });
    click(CancelButton, [this] { CancelUserReport(); });
    click(CategoryButton, [this] {
        if (categoryOptions.empty()) return;
        // The choice wraps around: with three options it runs 0, 1, 2 and back to 0. The new name
        // appears when Update next writes the category text.
        categoryValue = (categoryValue + 1) % static_cast<int>(categoryOptions.size());
    });
    if (pendingReport_) {
        // The flag is consumed before the report starts, so one request yields one report. This
        // comes last in Start, when the client and the buttons are ready.
        pendingReport_ = false;
        pageShownByReport_ = ZelkorGames::ViewSystem::ViewController::Instance.get() != nullptr;
        CreateUserReport();
    }
}

void UI_UserReportingScript::OnDestroy() {
    wiring_.Clear();
    // Only the registered form clears the reference; if a newer form has already taken over,
    // destroying the old one must not unregister it.
    if (instance_.get() == this) instance_ = {};
}

void UI_UserReportingScript::StartReport() {
    auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get();
    // The page is shown before instance_ is read, so a form that wakes during this call is found
    // and used at once.
    if (view) view->ShowOverlayViewPage(kPage);
    if (auto* form = instance_.get()) {
        // Remembers whether this request opened the page, since Update closes the page only in
        // that case.
        form->pageShownByReport_ = view != nullptr;
        form->CreateUserReport();
    } else {
        // The page's form wakes with this frame's show and starts the report itself.
        pendingReport_ = true;
    }
}

UserReportingState UI_UserReportingScript::State() const {
    if (CurrentUserReport) {
        // In silent mode a report in hand still reads as idle, so neither the form nor the
        // submitting popup appears while it is sent.
        if (IsInSilentMode) return UserReportingState::Idle;
        return isSubmitting ? UserReportingState::SubmittingForm : UserReportingState::ShowingForm;
    }
    return isCreatingUserReport ? UserReportingState::CreatingUserReport : UserReportingState::Idle;
}

std::string UI_UserReportingScript::SelectedCategory() const {
    if (categoryOptions.empty()) return "";
    // Clamping covers a value left over from a longer list: 5 with three options picks index 2.
    // The result is the translated text, and that is also what goes into the report.
    const int i = std::clamp(categoryValue, 0, static_cast<int>(categoryOptions.size()) - 1);
    return platform::Localization::GetTranslation(categoryOptions[static_cast<std::size_t>(i)]);
}

void UI_UserReportingScript::ClearForm() {
    Empty(SummaryInput);
    Empty(DescriptionInput);
    Empty(EmailInput);
}

void UI_UserReportingScript::CreateUserReport() {
    // Repeated requests are ignored while a report is being made.
    if (isCreatingUserReport) return;
    auto* client = UserReporting::CurrentClient();
    if (!client) {
        // This method can be reached without Start having set up the client, so it is configured
        // on demand.
        UserReporting::Configure();
        client = UserReporting::CurrentClient();
    }
    isCreatingUserReport = true;
    // Both pictures are requested ahead of the report, in full and thumbnail size.
    client->TakeScreenshot(kScreenshotSize, kScreenshotSize, nullptr);
    client->TakeScreenshot(kThumbnailSize, kThumbnailSize, nullptr);
    // The answer may arrive after the form is gone. The weak pointer expires with the form, so the
    // callback checks it before touching any member.
    std::weak_ptr<int> alive = alive_;
    client->CreateUserReport([this, alive](std::shared_ptr<UserReport> report) {
        if (alive.expired() || !report) return;
        if (report->projectIdentifier.empty())
            engine::Log::Warning("[UserReporting] The project identifier is not set; the report is made without it");
        report->attachments.push_back({"Sample Attachment.txt", "SampleAttachment.txt", "text/plain", "This is a sample attachment."});
        // The fallbacks stand when the metadata lacks an entry: nothing found gives "Unknown.0.0",
        // while "Android" and "1.2" give "Android.1.2".
        std::string platformName = "Unknown", version = "0.0";
        for (const auto& entry : report->deviceMetadata) {
            if (entry.name == "Platform") platformName = entry.value;
            if (entry.name == "Version") version = entry.value;
        }
        report->dimensions.push_back({"Platform.Version", fmt::format("{}.{}", platformName, version)});
        // The report must be stored before the calls below, as both SetThumbnail and
        // SubmitUserReport read it from the member and return early without it.
        CurrentUserReport = report;
        isCreatingUserReport = false;
        SetThumbnail();
        if (IsInSilentMode) SubmitUserReport();
    });
}

void UI_UserReportingScript::SetThumbnail() {
    auto* viewer = ThumbnailViewer.get();
    if (!CurrentUserReport || !viewer || CurrentUserReport->thumbnail.dataBase64.empty()) return;
    std::shared_ptr<CoverImage> image;
    // A broken picture must not stop the report: a decoding error is logged, and the viewer keeps
    // what it had.
    try {
        image = CoverImage::Decode(ZelkorGames::GameSystem::Utility::Base64Decode(CurrentUserReport->thumbnail.dataBase64));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[UserReporting] The thumbnail could not be read: ") + e.what());
    }
    if (!image) return;
    auto texture = std::make_unique<engine::ui::Texture2D>(image->width, image->height);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(image->width) * image->height);
    // Rows are flipped while copying, and four bytes per pixel become floats from 0 to 1. In an
    // image 2 wide and 3 high, the pixel at x 1, y 0 is read from byte 4 and written to index 5,
    // in the last row.
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
            pixels[static_cast<std::size_t>(image->height - 1 - y) * image->width + x] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
        }
    texture->SetPixels(std::move(pixels));
    texture->Apply();
    auto sprite = std::make_unique<engine::ui::Sprite>();
    // The sprite and the viewer hold plain pointers, so the form has to own both objects for as
    // long as the picture is shown.
    sprite->texture = texture.get();
    sprite->rect = {0.f, 0.f, static_cast<float>(image->width), static_cast<float>(image->height)};
    sprite->pivot = {0.5f, 0.5f};
    viewer->SetSprite(sprite.get());
    viewer->preserveAspect = true;
    viewer->SetColor({1.f, 1.f, 1.f, 1.f});  // hidden until there is a picture
    // The old picture goes only once the viewer shows the new one.
    thumbnailSprite_ = std::move(sprite);
    // The texture is replaced after the sprite, so the old sprite is gone before the texture it
    // points to. Moving the owners leaves the addresses unchanged.
    thumbnailTexture_ = std::move(texture);
}

void UI_UserReportingScript::SubmitUserReport() {
    // A second click during an upload does nothing, nor does a submit without a report.
    if (isSubmitting || !CurrentUserReport) return;
    isSubmitting = true;
    UserReport& report = *CurrentUserReport;
    report.summary = TextOf(SummaryInput);
    if (!categoryOptions.empty()) {
        const std::string category = SelectedCategory();
        // The category is added twice, once as a dimension and once as a field of the report.
        report.dimensions.push_back({"Category", category});
        report.fields.push_back({"Category", category});
    }
    if (DescriptionInput) report.fields.push_back({"Description", TextOf(DescriptionInput)});
    if (EmailInput) report.fields.push_back({"EmailInput", TextOf(EmailInput)});
    // The inputs may be emptied only now that their texts are in the report. Listeners are told
    // next, when the report is filled but not yet sent.
    ClearForm();
    UserReportSubmitting.Invoke();
    auto* client = UserReporting::CurrentClient();
    if (!client) {
        UserReporting::Configure();
        client = UserReporting::CurrentClient();
    }
    std::weak_ptr<int> alive = alive_;
    client->SendUserReport(
        CurrentUserReport,
        [this, alive](float upload, float) {
            if (alive.expired()) return;
            // The upload share runs from 0 to 1, so 0.4567 shows as "45.67%".
            SetTextOf(ProgressText, fmt::format("{:.2f}%", upload * 100.f));
        },
        [this, alive](bool success, std::shared_ptr<UserReport>) {
            if (alive.expired()) return;
            // Success or failure, the report is then dropped and the state returns to idle; a
            // failed one is not kept for another try, and only the notice tells the player.
            if (!success) ShowError();
            CurrentUserReport.reset();
            isSubmitting = false;
        });
}

void UI_UserReportingScript::CancelUserReport() {
    // Without a report the state is idle again, so the next Update hides the form and closes the
    // page if a report request had opened it.
    CurrentUserReport.reset();
    ClearForm();
}

void UI_UserReportingScript::ShowError() {
    isShowingError = true;
    // The deadline is in unscaled time, so the notice also expires while the game is paused.
    // Update removes deadlines as they pass.
    errorHides_.push_back(engine::Time::unscaledTime() + kErrorSeconds);
}

void UI_UserReportingScript::Update() {
    using engine::Input;
    using engine::KeyCode;
    // Shift and Alt may be held for any time, but B counts only in the frame it goes down, so one
    // press asks for one report.
    if (IsHotkeyEnabled && Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::LeftAlt) && Input::GetKeyDown(KeyCode::B))
        CreateUserReport();
    auto* client = UserReporting::CurrentClient();
    if (client) {
        client->IsSelfReporting = IsSelfReporting;
        client->SendEventsToAnalytics = SendEventsToAnalytics;
        // The client's answers first, so this frame already shows what they changed.
        client->Update();
    }
    const double now = engine::Time::unscaledTime();
    for (auto it = errorHides_.begin(); it != errorHides_.end();) {
        if (now >= *it) {
            isShowingError = false;
            // Erasing returns the next element, so the iterator advances by hand only when nothing
            // was removed.
            it = errorHides_.erase(it);
        } else {
            ++it;
        }
    }
    // Taken after the client's update, since its callbacks can change the flags that State reads.
    const UserReportingState state = State();
    Interactable(UserReportButton, state == UserReportingState::Idle);
    EnableCanvas(UserReportForm, state == UserReportingState::ShowingForm);
    EnableCanvas(SubmittingPopup, state == UserReportingState::SubmittingForm);
    EnableCanvas(ErrorPopup, isShowingError);
    // All three inputs need text before sending is allowed. An input that was not bound reads as
    // empty and so keeps the button disabled.
    Interactable(UploadButton, !TextOf(SummaryInput).empty() && !TextOf(DescriptionInput).empty() && !TextOf(EmailInput).empty());
    SetTextOf(CategoryDropdown, SelectedCategory());
    // The page goes once the report is done and no error notice is up.
    if (pageShownByReport_ && State() == UserReportingState::Idle && !isCreatingUserReport && !isShowingError) {
        // Cleared first, so the page is asked to leave once per request; a page opened in another
        // way is left alone.
        pageShownByReport_ = false;
        if (auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get()) view->LeaveOverlayViewPage(kPage);
    }
}
