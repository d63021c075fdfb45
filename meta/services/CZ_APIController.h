#pragma once
// The front over the maker's Android plug-in: every operation calls a static method of the plug-in by name
// with its arguments. The plug-in's callbacks may come on a thread of its own; the proxies carry them to the
// main thread before they run game code.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/NativePlugin.h"

// Runs one of two actions when the player answers a native dialog.
class CZDialogCallback : public platform::IPluginDialogCallback {
public:
    CZDialogCallback(std::function<void()> OnPositive, std::function<void()> OnNegative);

    // Called by the plug-in, on any thread: the action runs on the main thread in a following frame.
    void onPositiveButtonClick() override;
    void onNegativeButtonClick() override;

    std::function<void()> _OnPositive;
    std::function<void()> _OnNegative;
};

// Runs an action with the date that the player picked.
class CZDatePickerCallback : public platform::IPluginDatePickerCallback {
public:
    explicit CZDatePickerCallback(std::function<void(const std::string&)> OnResult);

    void onResultClick(const std::string& date) override;

    std::function<void(const std::string&)> _OnResult;
};

class CZ_APIController {
public:
    enum class AndroidPermission {
        ACCESS_COARSE_LOCATION = 0, ACCESS_FINE_LOCATION = 1, ADD_VOICEMAIL = 2, BODY_SENSORS = 3, CALL_PHONE = 4,
        CAMERA = 5, GET_ACCOUNTS = 6, PROCESS_OUTGOING_CALLS = 7, READ_CALENDAR = 8, READ_CALL_LOG = 9,
        READ_CONTACTS = 10, READ_EXTERNAL_STORAGE = 11, READ_PHONE_STATE = 12, READ_SMS = 13, RECEIVE_MMS = 14,
        RECEIVE_SMS = 15, RECEIVE_WAP_PUSH = 16, RECORD_AUDIO = 17, SEND_SMS = 18, USE_SIP = 19, WRITE_CALENDAR = 20,
        WRITE_CALL_LOG = 21, WRITE_CONTACTS = 22, WRITE_EXTERNAL_STORAGE = 23,
    };
    enum class AndroidPermissionState { PERMISSION_GRANTED = 0, PERMISSION_DENIED = 1, PERMISSION_DENIED_NEVER_ASK = 2 };
    enum class ShareType { Image = 0, GIF = 1, Viedo = 2 };
    enum class ATTrackingManagerAuthorizationStatus {
        ATTrackingManagerAuthorizationStatusNotDetermined = 0,
        ATTrackingManagerAuthorizationStatusRestricted = 1,
        ATTrackingManagerAuthorizationStatusDenied = 2,
        ATTrackingManagerAuthorizationStatusAuthorized = 3,
    };

    // Copied from the "Vibration" setting by the game-play data.
    static inline bool isVibrationEnable = true;
    // Permission requests made so far, any permission (engine stored settings).
    static constexpr const char* PP_PERMISSION_REQUEST_TIME = "PP_PERMISSION_REQUEST_TIME";

    // Targets of the plug-in's static entry points; nothing here sets them.
    static inline std::function<void(ATTrackingManagerAuthorizationStatus)> requestCallback;
    static inline std::function<void(const std::string&)> DatePickerOnResultCallback;
    static inline std::function<void()> PositiveCallback;
    static inline std::function<void()> NegativeCallback;

    // "android.permission." + the member's name.
    static std::string PermissionText(AndroidPermission permission);
    static void RequestPermission(AndroidPermission permission);
    // Denied, without asking the plug-in, until a permission was requested once.
    static AndroidPermissionState CheckPermissionState(AndroidPermission permission);
    static bool CheckPermission(AndroidPermission permission);
    static bool CheckPermissionNeedShowDialog(AndroidPermission permission);

    // Only while vibration is enabled.
    static void Vibration(int milleSecond);
    static void VibrationAsPeek() { Vibration(20); }
    static void VibrationAsPop() { Vibration(40); }
    static void VibrationAsNope() { Vibration(200); }
    // The plug-in's answer on a phone; false elsewhere.
    static bool HasVibrator();

    static void ShowRateUsDialog();
    // A one-button and a two-button native alert; the callback runs the player's answer.
    static void ShowAlertDialog(const std::string& title, const std::string& msg, const std::string& positiveBtnText,
                                std::shared_ptr<CZDialogCallback> callback);
    static void ShowAlertDialog(const std::string& title, const std::string& msg, const std::string& positiveBtnText,
                                const std::string& negativeBtnText, std::shared_ptr<CZDialogCallback> callback);
    // The two texts are not passed on: the plug-in's picker has its own.
    static void ShowDatePickerWithCallback(const std::string& okText, const std::string& cancelText,
                                           std::shared_ptr<CZDatePickerCallback> callback);
    // A short native toast; "Unsupport platform" is logged where there is no plug-in.
    static void ShowToastMessage(const std::string& msg);
    // The system share sheet. A media path naming no file throws std::runtime_error "File not found at " +
    // path, an app without identifier std::invalid_argument; nothing is shared then.
    static void Share(const std::string& mediaPath, const std::string& subject, const std::string& message,
                      ShareType shareType);
    static void Share(const std::string& subject, const std::string& message);
    // Nothing on Android; the callback is not called.
    static void RequestIDFA(std::function<void(ATTrackingManagerAuthorizationStatus)> callback);

    // The plug-in's static entry points.
    static void CallbackFunction(int status);
    static void DatePickerDialogCallbackFunction(const std::string& date);
    static void AlertDialogCallbackFunction(int clickType);

private:
    static platform::PluginResult Call(const std::string& method, const std::vector<platform::PluginArgument>& args);
};
