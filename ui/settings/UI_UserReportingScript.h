#pragma once
// The problem-report form: a report takes two screenshots and the device's data, the player fills in a
// summary, a category, a description and an e-mail address, and the report is sent with its upload progress;
// a failed send shows the error notice for 10 s. The settings box's report button starts a report
// (StartReport shows the form's overlay page "UserReport"). The form keeps nothing between runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Texture2D.h"
#include "ui/common/ScreenFields.h"

namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui
namespace platform::userreport {
struct UserReport;
}

enum class UserReportingState { Idle = 0, CreatingUserReport = 1, ShowingForm = 2, SubmittingForm = 3 };
enum class UserReportingPlatformType { Default = 0, Async = 1 };

class UI_UserReportingScript : public engine::Cloneable<UI_UserReportingScript> {
public:
    static constexpr const char* kPage = "UserReport";
    static constexpr int kScreenshotSize = 2048;
    static constexpr int kThumbnailSize = 512;
    static constexpr float kErrorSeconds = 10.f;

    UI_UserReportingScript() = default;
    UI_UserReportingScript(const UI_UserReportingScript& o);
    ~UI_UserReportingScript() override;

    // The category list: the label shows the chosen option; a tap on its button picks the next one.
    engine::Ref<engine::ui::Text> CategoryDropdown;
    std::vector<std::string> categoryOptions;
    int categoryValue = 0;
    // The fields the player types into.
    engine::Ref<engine::ui::InputField> SummaryInput, DescriptionInput, EmailInput;
    // The form and the two notices, shown by switching their objects on and off.
    engine::Ref<engine::GameObject> UserReportForm, SubmittingPopup, ErrorPopup;
    engine::Ref<engine::ui::Text> ProgressText;
    engine::Ref<engine::ui::Image> ThumbnailViewer;
    engine::Ref<engine::ui::Button> UserReportButton, UploadButton, CancelButton, CategoryButton;
    bool IsHotkeyEnabled = false;
    bool IsInSilentMode = false;
    bool IsSelfReporting = false;
    bool SendEventsToAnalytics = true;
    UserReportingPlatformType UserReportingPlatform = UserReportingPlatformType::Default;
    engine::Event<> UserReportSubmitting;

    std::shared_ptr<platform::userreport::UserReport> CurrentUserReport;
    bool isCreatingUserReport = false;
    bool isSubmitting = false;
    bool isShowingError = false;

    // Shows the form's page and starts a report on it (the settings box's report button).
    static void StartReport();

    void CreateUserReport();
    void SubmitUserReport();
    void CancelUserReport();
    void ClearForm();
    bool IsSubmitting() const { return isSubmitting; }
    UserReportingState State() const;
    std::string SelectedCategory() const;

    // Template: the controls above as paths, "categoryOptions" (terms of the category names), the switches.
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetThumbnail();
    void ShowError();

    ScreenPaths paths_;
    engine::ConnectionList wiring_;
    std::unique_ptr<engine::ui::Texture2D> thumbnailTexture_;
    std::unique_ptr<engine::ui::Sprite> thumbnailSprite_;
    std::vector<double> errorHides_;  // unscaled times; each failure hides the notice 10 s after it
    bool pageShownByReport_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    static inline engine::Ref<UI_UserReportingScript> instance_;
    static inline bool pendingReport_ = false;
};
