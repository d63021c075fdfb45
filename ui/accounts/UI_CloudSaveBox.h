#pragma once
// The overlay page "CloudSave": sign-in buttons that show which providers are linked, upload and download
// with the times of the last ones, and the signed-in user's id. It listens to the cloud save only while shown.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace platform {
class LocalizationParamsManager;
}

class UI_CloudSaveBox : public engine::Cloneable<UI_CloudSaveBox, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr const char* kPage = "CloudSave";
    static constexpr const char* kLoading = "Loading";
    static constexpr bool TestLogin = false;

    UI_CloudSaveBox() = default;
    UI_CloudSaveBox(const UI_CloudSaveBox& o)
        : engine::Cloneable<UI_CloudSaveBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Button> appleSigninBtn, googleSigninBtn, facegookSigninBtn;
    engine::Ref<engine::ui::Button> backBtn, downloadBtn, uploadBtn, logoutBtn;
    engine::Ref<platform::LocalizationParamsManager> lastUploadTimeParams, lastDownloadTimeParams;
    engine::Ref<engine::ui::Text> uidText;
    engine::Ref<engine::GameObject> notavailableHint;
    bool isLoginProccess = false;

    void OnStartUpload();
    void OnStartDownload();
    static std::string GetUploadResultString(UploadResult result, const std::string& extraMessage);
    void OnLoginFinish(const CloudSaveAndAuthManager::User* user);
    void RefreshView();
    // A global time stamp in the device's local time, as the device writes dates and times.
    static std::string LocalTimeText(std::int64_t utcSeconds);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBeforeShow() override;
    void OnStartShow() override;
    void OnBeforeLeave() override;

private:
    void SignInPressed(engine::ui::Button* button, Provider provider);
    static void ShowLoadingThen(std::function<void()> then);
    static void LeaveLoading();

    ScreenPaths paths_;
    engine::ConnectionList clicks_;
    engine::Connection loginFinish_, refresh_, metadata_;
};
