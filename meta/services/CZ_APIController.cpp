/*
 * Wraps the native plug-in's static methods in typed calls for permissions, vibration, dialogs,
 * toasts and sharing. Requests go through Call, which yields an empty result when there is no
 * plug-in, and ResultAs turns an empty or unexpected result into a default. Dialog answers come
 * back through callback objects that put the player's choice on the main thread's queue, which is
 * why the dispatcher is looked up before a dialog opens. The CallbackFunction methods at the end
 * take another way in: they run static handlers directly on the calling thread.
 */
#include "meta/services/CZ_APIController.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "framework/Utility/MainThreadDispatcher.h"
#include "platform/PlatformServices.h"

namespace {

// Indexed by the numeric value of AndroidPermission, so the order must match the enum exactly;
// PermissionText does no range check. Index 5, for example, gives "android.permission.CAMERA".
constexpr const char* kPermissionNames[] = {
    "ACCESS_COARSE_LOCATION", "ACCESS_FINE_LOCATION", "ADD_VOICEMAIL", "BODY_SENSORS", "CALL_PHONE", "CAMERA",
    "GET_ACCOUNTS", "PROCESS_OUTGOING_CALLS", "READ_CALENDAR", "READ_CALL_LOG", "READ_CONTACTS",
    "READ_EXTERNAL_STORAGE", "READ_PHONE_STATE", "READ_SMS", "RECEIVE_MMS", "RECEIVE_SMS", "RECEIVE_WAP_PUSH",
    "RECORD_AUDIO", "SEND_SMS", "USE_SIP", "WRITE_CALENDAR", "WRITE_CALL_LOG", "WRITE_CONTACTS",
    "WRITE_EXTERNAL_STORAGE",
};

// The answer of the plug-in's callbacks has to reach the main thread: the dispatcher is looked up here, on
// the main thread, so that the plug-in's thread only queues.
void PrepareMainThreadHandOver() {
    // Skipped when there is no current world, in which case the dispatcher is not looked up ahead
    // of the answer.
    if (engine::World::HasCurrent()) ZelkorGames::MainThreadDispatcher::Instance();
}

// An empty action is dropped here, so a dialog may be opened with only one of its two handlers
// set.
void OnMainThread(const std::function<void()>& action) {
    if (action) ZelkorGames::MainThreadDispatcher::Enqueue(action);
}

// T must be exactly the type held by the variant, so integers are asked for as std::int32_t.
// Testing first avoids the std::bad_variant_access that std::get throws on another type, such as
// the std::monostate Call returns without a plug-in.
template <class T>
T ResultAs(const platform::PluginResult& r, T otherwise) {
    return std::holds_alternative<T>(r) ? std::get<T>(r) : otherwise;
}

}  // namespace

CZDialogCallback::CZDialogCallback(std::function<void()> OnPositive, std::function<void()> OnNegative)
    : _OnPositive(std::move(OnPositive)), _OnNegative(std::move(OnNegative)) {}

// Called by the plug-in, possibly on its own thread; the handler itself runs later, from the
// dispatcher's queue.
void CZDialogCallback::onPositiveButtonClick() { OnMainThread(_OnPositive); }
void CZDialogCallback::onNegativeButtonClick() { OnMainThread(_OnNegative); }

CZDatePickerCallback::CZDatePickerCallback(std::function<void(const std::string&)> OnResult)
    : _OnResult(std::move(OnResult)) {}

void CZDatePickerCallback::onResultClick(const std::string& date) {
    // The queued lambda owns copies of the handler and the date, so it does not matter whether
    // this object or the caller's string still exists when it runs.
    if (auto run = _OnResult) OnMainThread([run, date] { run(date); });
}

platform::PluginResult CZ_APIController::Call(const std::string& method,
                                              const std::vector<platform::PluginArgument>& args) {
    auto* plugin = platform::PlatformServices::Native();
    if (!plugin) return std::monostate{};
    return plugin->CallStatic(method, args);
}

std::string CZ_APIController::PermissionText(AndroidPermission permission) {
    return std::string("android.permission.") + kPermissionNames[static_cast<int>(permission)];
}

void CZ_APIController::RequestPermission(AndroidPermission permission) {
    // The count is stored before the call and rises even without a plug-in. CheckPermissionState
    // depends on it.
    engine::PlayerPrefs::SetInt(PP_PERMISSION_REQUEST_TIME, engine::PlayerPrefs::GetInt(PP_PERMISSION_REQUEST_TIME, 0) + 1);
    Call("CZ_RequestPermission", {PermissionText(permission)});
}

CZ_APIController::AndroidPermissionState CZ_APIController::CheckPermissionState(AndroidPermission permission) {
    // Until a first request was made the answer is PERMISSION_DENIED, without asking the plug-in.
    // One counter serves all permissions, so a request for any of them opens the way for every
    // later check.
    if (engine::PlayerPrefs::GetInt(PP_PERMISSION_REQUEST_TIME, 0) <= 0) return AndroidPermissionState::PERMISSION_DENIED;
    // The plug-in's number is cast to the enum unchecked, so the enum's values must agree with the
    // plug-in's. With no usable result, 1 is cast instead.
    auto state = ResultAs<std::int32_t>(Call("CZ_PermissionState", {PermissionText(permission)}), 1);
    return static_cast<AndroidPermissionState>(state);
}

bool CZ_APIController::CheckPermission(AndroidPermission permission) {
    // Asks the plug-in at once, whatever the request count is; no answer counts as not granted.
    return ResultAs<bool>(Call("CZ_HasPermission", {PermissionText(permission)}), false);
}

bool CZ_APIController::CheckPermissionNeedShowDialog(AndroidPermission permission) {
    return ResultAs<bool>(Call("CZ_PermissionNeedShowDialog", {PermissionText(permission)}), false);
}

void CZ_APIController::Vibration(int milleSecond) {
    if (!isVibrationEnable) return;
    Call("CZ_Vibration", {static_cast<std::int32_t>(milleSecond)});
}

bool CZ_APIController::HasVibrator() {
    // Off mobile platforms the answer is false without a call to the plug-in.
    if (!engine::Application::isMobilePlatform()) return false;
    return ResultAs<bool>(Call("CZ_HasVibration", {}), false);
}

void CZ_APIController::ShowRateUsDialog() { Call("CZ_ShowRateUsDialog", {}); }

void CZ_APIController::ShowAlertDialog(const std::string& title, const std::string& msg,
                                       const std::string& positiveBtnText, std::shared_ptr<CZDialogCallback> callback) {
    // Has to come before the call: once the dialog is open, an answer may arrive on another thread
    // at any moment.
    PrepareMainThreadHandOver();
    Call("CZ_AlertDialog",
         {title, msg, positiveBtnText, std::shared_ptr<platform::IPluginDialogCallback>(std::move(callback))});
}

void CZ_APIController::ShowAlertDialog(const std::string& title, const std::string& msg,
                                       const std::string& positiveBtnText, const std::string& negativeBtnText,
                                       std::shared_ptr<CZDialogCallback> callback) {
    PrepareMainThreadHandOver();
    // The callback is converted to a pointer to the plug-in's interface, the type its arguments
    // hold, and ownership moves along with it.
    Call("CZ_AlertDialogWithCallback", {title, msg, positiveBtnText, negativeBtnText,
                                        std::shared_ptr<platform::IPluginDialogCallback>(std::move(callback))});
}

void CZ_APIController::ShowDatePickerWithCallback(const std::string& /*okText*/, const std::string& /*cancelText*/,
                                                  std::shared_ptr<CZDatePickerCallback> callback) {
    PrepareMainThreadHandOver();
    Call("CZ_DatePickerWithCallback", {std::shared_ptr<platform::IPluginDatePickerCallback>(std::move(callback))});
}

void CZ_APIController::ShowToastMessage(const std::string& msg) {
    // Tested here although Call copes with a missing plug-in, since Call would return silently and
    // the warning would be lost.
    if (!platform::PlatformServices::Native()) {
        engine::Log::Warning("Unsupport platform");
        return;
    }
    Call("CZ_ShowToastMessage", {msg});
}

void CZ_APIController::Share(const std::string& mediaPath, const std::string& subject, const std::string& message,
                             ShareType shareType) {
    if (!platform::PlatformServices::Native()) {
        engine::Log::Warning("Unsupport platform");
        return;
    }
    // With an error code, a path that cannot be examined counts as no file and ends in the
    // exception below instead of a filesystem_error.
    std::error_code ec;
    // An empty path means a share of text alone and skips the test. Callers must expect exceptions
    // from here on, but only where a plug-in exists, as the method has returned otherwise.
    if (!mediaPath.empty() && !std::filesystem::is_regular_file(mediaPath, ec))
        throw std::runtime_error("File not found at " + mediaPath);
    const std::string authority = engine::Application::identifier();
    if (authority.empty()) throw std::invalid_argument("Parameter 'authority' is null or empty!");
    Call("CZ_NativeShare", {mediaPath, subject, message, authority, static_cast<std::int32_t>(shareType)});
}

void CZ_APIController::Share(const std::string& subject, const std::string& message) {
    Share("", subject, message, ShareType::Image);
}

void CZ_APIController::RequestIDFA(std::function<void(ATTrackingManagerAuthorizationStatus)>) {}

void CZ_APIController::CallbackFunction(int status) {
    if (requestCallback) requestCallback(static_cast<ATTrackingManagerAuthorizationStatus>(status));
}

void CZ_APIController::DatePickerDialogCallbackFunction(const std::string& date) {
    if (DatePickerOnResultCallback) DatePickerOnResultCallback(date);
}

void CZ_APIController::AlertDialogCallbackFunction(int clickType) {
    // 0 is the positive button and every other number the negative one. If no positive handler is
    // set, a 0 does nothing; it does not fall through to the negative handler.
    if (clickType == 0) {
        if (PositiveCallback) PositiveCallback();
    } else if (NegativeCallback) {
        NegativeCallback();
    }
}
