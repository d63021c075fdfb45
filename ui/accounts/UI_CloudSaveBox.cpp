/*
 * Runs the cloud save page from binding to teardown. Configure records the paths, Awake turns them
 * into references and Start hooks up the buttons, so that order has to hold. A sign-in, upload or
 * download starts through ShowLoadingThen, and its result handler takes the loading page down
 * through LeaveLoading. RefreshView draws from the current state of CloudSaveAndAuthManager, whose
 * events reach the page between OnBeforeShow and OnBeforeLeave.
 */
#include "ui/accounts/UI_CloudSaveBox.h"

#include <chrono>
#include <ctime>

#include "engine/ui/RectTransform.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/Utility.h"
#include "game/play/ReferenceLinker.h"
#include "meta/services/CZ_APIController.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UI_MessageBubble.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {
std::string T(const std::string& term) { return platform::Localization::GetTranslation(term); }
}  // namespace

void UI_CloudSaveBox::Configure(const nlohmann::json& fields) {
    // These names and those in Awake have to agree letter for letter, facegookSigninBtn included:
    // a name changed in one list alone no longer leads to its path.
    paths_.Read(fields, {"appleSigninBtn", "googleSigninBtn", "facegookSigninBtn", "backBtn", "downloadBtn", "uploadBtn",
                         "logoutBtn", "lastUploadTimeParams", "lastDownloadTimeParams", "uidText", "notavailableHint"});
}

void UI_CloudSaveBox::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "appleSigninBtn", appleSigninBtn);
    paths_.Bind(*this, "googleSigninBtn", googleSigninBtn);
    paths_.Bind(*this, "facegookSigninBtn", facegookSigninBtn);
    paths_.Bind(*this, "backBtn", backBtn);
    paths_.Bind(*this, "downloadBtn", downloadBtn);
    paths_.Bind(*this, "uploadBtn", uploadBtn);
    paths_.Bind(*this, "logoutBtn", logoutBtn);
    paths_.Bind(*this, "lastUploadTimeParams", lastUploadTimeParams);
    paths_.Bind(*this, "lastDownloadTimeParams", lastDownloadTimeParams);
    paths_.Bind(*this, "uidText", uidText);
    paths_.Bind(*this, "notavailableHint", notavailableHint);
}

void UI_CloudSaveBox::Start() {
    // A button that was not found is skipped and the rest still work. The connections are kept in
    // clicks_ so that OnDestroy can cut the actions that capture this.
    const auto bind = [this](engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
        if (auto* b = button.get()) clicks_ += b->onClick.Connect(std::move(action));
    };
    bind(appleSigninBtn, [this] { SignInPressed(appleSigninBtn.get(), Provider::Apple); });
    bind(googleSigninBtn, [this] { SignInPressed(googleSigninBtn.get(), Provider::Google); });
    bind(facegookSigninBtn, [this] { SignInPressed(facegookSigninBtn.get(), Provider::Facebook); });
    bind(downloadBtn, [this] {
        // The dialog can outlive the box, so its callbacks hold a Ref and look the box up again
        // when they run, instead of keeping a raw this.
        engine::Ref<UI_CloudSaveBox> self(this);
        UI_MessageBox::Show(T("CloudSave/CloudSave_DownloadTitle"),
                            T("CloudSave/CloudSave_DownloadDes") + "\n" + T("CloudSave/CloudSave_DownloadIntervalDes"),
                            {{T("Cancel"), nullptr, BtnColor::Pink, true},
                             {T("Confirm"),
                              [self] {
                                  ShowLoadingThen([self] {
                                      if (auto* box = self.get()) box->OnStartDownload();
                                  });
                              },
                              BtnColor::Green, true}},
                            "", nullptr, BtnLayout::Horizon);
    });
    bind(uploadBtn, [this] {
        engine::Ref<UI_CloudSaveBox> self(this);
        UI_MessageBox::Show(T("CloudSave/CloudSave_UploadTitle"), T("CloudSave/CloudSave_UploadDes"),
                            {{T("Cancel"), nullptr, BtnColor::Pink, true},
                             {T("Confirm"),
                              [self] {
                                  ShowLoadingThen([self] {
                                      if (auto* box = self.get()) box->OnStartUpload();
                                  });
                              },
                              BtnColor::Green, true}},
                            "", nullptr, BtnLayout::Horizon);
    });
    bind(backBtn, [] {
        if (auto* view = ViewController::Instance.get()) view->LeaveOverlayViewPage(kPage);
    });
}

// Repeats the disconnects of OnBeforeLeave for a box destroyed without leaving first, as the three
// handlers capture this. clicks_ is cleared only here because Start fills it, not OnBeforeShow.
void UI_CloudSaveBox::OnDestroy() {
    clicks_.Clear();
    loginFinish_.Disconnect();
    refresh_.Disconnect();
    metadata_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_CloudSaveBox::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    auto* manager = CloudSaveAndAuthManager::Instance();
    // Connected before the page starts to show, so a change during the opening is drawn too;
    // OnStartShow picks up what changed while nothing was listening.
    loginFinish_ = manager->OnLoginProgressFinish.Connect([this](const CloudSaveAndAuthManager::User* u) { OnLoginFinish(u); });
    refresh_ = manager->OnRefreshView.Connect([this] { RefreshView(); });
    metadata_ = manager->OnMetadataUpdate.Connect([this] { RefreshView(); });
}

void UI_CloudSaveBox::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshView();
}

void UI_CloudSaveBox::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    loginFinish_.Disconnect();
    refresh_.Disconnect();
    metadata_.Disconnect();
}

void UI_CloudSaveBox::SignInPressed(engine::ui::Button* button, Provider provider) {
    auto* manager = CloudSaveAndAuthManager::Instance();
    // A linked provider gets only a bubble at its button. Returning here leaves isLoginProccess
    // and the loading page alone, since no sign-in starts whose end would reset them.
    if (HasProvider(manager->CurrentAuthProvider(), provider)) {
        auto* rect = button ? dynamic_cast<engine::ui::RectTransform*>(button->transform()) : nullptr;
        UI_MessageBubble::Show(T("CloudSave/CloudSave_Linked"), rect, TriPosition::Down, 0.f, 0.f, 0.2f, 0.2f, 3.f);
        return;
    }
    isLoginProccess = true;
    // Captures the provider and not this, so the request does not depend on the box. A provider
    // other than Apple or Google falls to the Facebook branch, so a new one needs its own test
    // above it.
    ShowLoadingThen([provider] {
        auto* m = CloudSaveAndAuthManager::Instance();
        if (provider == Provider::Apple) m->Apple_SignIn();
        else if (provider == Provider::Google) m->Google_SignIn();
        else m->Facebook_SignIn();
    });
}

// The work is handed to the page call as its callback. With no ViewController it runs at once, so
// the request still goes out without a loading page.
void UI_CloudSaveBox::ShowLoadingThen(std::function<void()> then) {
    auto* view = ViewController::Instance.get();
    if (!view) {
        then();
        return;
    }
    view->ShowOverlayViewPage(kLoading, false, {}, {}, std::move(then));
}

void UI_CloudSaveBox::LeaveLoading() {
    // A sign-in can end twice (the user changed, then the attempt ended): the page leaves once.
    auto* view = ViewController::Instance.get();
    if (view && view->IsOverPageLive(kLoading, false)) view->LeaveOverlayViewPage(kLoading, 0.4f, {}, false, false, true);
}

void UI_CloudSaveBox::OnStartUpload() {
    // The callback captures nothing and calls only static functions, so it does not need the box
    // to exist when the upload ends.
    CloudSaveAndAuthManager::Instance()->Upload([](UploadResult result, const std::string& text) {
        CZ_APIController::ShowToastMessage(GetUploadResultString(result, text));
        LeaveLoading();
    });
}

void UI_CloudSaveBox::OnStartDownload() {
    CloudSaveAndAuthManager::Instance()->Download([](bool ok) {
        CZ_APIController::ShowToastMessage(ok ? "Success" : "Faild");
        LeaveLoading();
    });
}

std::string UI_CloudSaveBox::GetUploadResultString(UploadResult result, const std::string& extraMessage) {
    switch (result) {
        case UploadResult::Success: return T("CloudSave/UploadSuccess");
        case UploadResult::Faild: return "Faild";
        case UploadResult::ColdDown: {
            std::string text = T("CloudSave/UploadColdDown");
            const std::string placeholder = "{[time]}";
            // The search resumes behind the inserted text, so a message containing the placeholder
            // could not loop forever. With "Wait {[time]}" and "30" the match is at 5, its 8
            // characters become "30", and the next search starts at 7.
            for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + extraMessage.size()))
                text.replace(at, placeholder.size(), extraMessage);
            return text;
        }
    }
    return "";
}

// The user passed in is ignored: RefreshView asks the manager for the current state, so success,
// failure and a repeated event take the same path.
void UI_CloudSaveBox::OnLoginFinish(const CloudSaveAndAuthManager::User*) {
    isLoginProccess = false;
    RefreshView();
    LeaveLoading();
}

std::string UI_CloudSaveBox::LocalTimeText(std::int64_t utcSeconds) {
    const std::time_t utc = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&utc, &local);
    char text[64];
    // %x and %X follow the C locale in force: in the "C" locale, with the time zone at UTC, 0
    // gives "01/01/70 00:00:00".
    std::strftime(text, sizeof text, "%x %X", &local);
    return text;
}

void UI_CloudSaveBox::RefreshView() {
    auto* manager = CloudSaveAndAuthManager::Instance();
    const Provider linked = manager->CurrentAuthProvider();
    // A missing button, ReferenceLinker or "Check" entry skips that one mark and leaves the others
    // working.
    const auto check = [](engine::Ref<engine::ui::Button>& button, bool on) {
        auto* b = button.get();
        auto* linker = b ? b->GetComponent<ReferenceLinker>() : nullptr;
        if (auto* mark = linker ? linker->Get("Check") : nullptr) mark->SetActive(on);
    };
    check(appleSigninBtn, HasProvider(linked, Provider::Apple));
    check(googleSigninBtn, HasProvider(linked, Provider::Google));
    check(facegookSigninBtn, HasProvider(linked, Provider::Facebook));

    const bool signedIn = manager->IsStorageAvaliable();
    // CheckCanDownload is asked only when storage is available, as && stops at the first false. A
    // cooldown does not grey out the upload button; it comes back as the ColdDown result.
    if (auto* b = downloadBtn.get()) b->SetInteractable(signedIn && manager->CheckCanDownload());
    if (auto* b = uploadBtn.get()) b->SetInteractable(signedIn);

    const std::string never = T("CloudSave/CloudSave_NoLastUploadTime");
    const auto& metadata = CloudSaveAndAuthManager::cachedMetadata;
    const std::string uploaded = metadata ? LocalTimeText(metadata->updated) : never;
    // Download times are kept as time stamps: shown at the stamp's instant.
    const auto last = CloudSaveAndAuthManager::LastDownloadTime();
    const std::string downloaded =
        last ? LocalTimeText(std::chrono::system_clock::to_time_t(ZelkorGames::GameSystem::Utility::GetInstantFromTimeStamp(*last)))
             : never;
    if (auto* p = lastUploadTimeParams.get()) p->SetParameterValue("time", uploaded);
    if (auto* p = lastDownloadTimeParams.get()) p->SetParameterValue("time", downloaded);

    // An id longer than ten characters is cut to its first ten and a shorter one stays whole.
    if (auto* t = uidText.get())
        t->SetText(manager->firebaseUser ? "UID:" + manager->firebaseUser->uid.substr(0, 10) : "UID:none");
}
