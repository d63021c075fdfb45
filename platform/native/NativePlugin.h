#pragma once
// Stand-in for the maker's Android plug-in: static methods called by name with boxed arguments. It logs and
// keeps every call with its arguments (toasts, alert dialogs, vibrations, permission requests, the rate
// dialog, date pickers, shares) so that tests can read them and the screens can show them later. Dialogs
// and date pickers stay open until a test answers them; the answer comes from a worker thread, as the
// plug-in's own callbacks do. Permissions, the picked date and the connection are scripted.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The plug-in's callback interfaces (com.CloudZelkor.AndroidNative.CZDialogCallback and
// CZDatePickerCallback). Their methods run on a thread of the plug-in.
class IPluginDialogCallback {
public:
    virtual ~IPluginDialogCallback() = default;
    virtual void onPositiveButtonClick() = 0;
    virtual void onNegativeButtonClick() = 0;
};

class IPluginDatePickerCallback {
public:
    virtual ~IPluginDatePickerCallback() = default;
    virtual void onResultClick(const std::string& date) = 0;
};

using PluginArgument = std::variant<std::int32_t, bool, std::string, std::shared_ptr<IPluginDialogCallback>,
                                    std::shared_ptr<IPluginDatePickerCallback>>;
// What a method gives back: nothing, a whole number, a flag or a text.
using PluginResult = std::variant<std::monostate, std::int32_t, bool, std::string>;

// The plug-in's permission states.
enum class PluginPermissionState { Granted = 0, Denied = 1, DeniedNeverAsk = 2 };

struct PluginCall {
    std::string method;
    std::vector<PluginArgument> args;
};

struct AlertDialogRecord {
    std::string title;
    std::string message;
    std::string positiveText;
    std::string negativeText;  // empty for a one-button dialog
    std::shared_ptr<IPluginDialogCallback> callback;
    bool answered = false;
};

struct DatePickerRecord {
    std::shared_ptr<IPluginDatePickerCallback> callback;
    bool answered = false;
};

struct ShareRecord {
    std::string mediaPath;
    std::string subject;
    std::string message;
    std::string authority;
    std::int32_t shareType = 0;
};

// The device's network connection as the plug-in reports it.
struct Connectivity {
    bool online = true;
    bool wifi = true;
    bool mobile = false;
};

class NativePlugin {
public:
    // Calls a static method of the plug-in. A method the plug-in lacks, arguments of the wrong number or kind,
    // or a share of a file that does not exist throw std::runtime_error, as the Java bridge does.
    PluginResult CallStatic(const std::string& method, const std::vector<PluginArgument>& args);

    // Answers the open dialog at `index` (in the order shown) from a worker thread: runs its positive or
    // negative callback once. False when there is no such dialog or it was answered already.
    bool Answer(std::size_t index, bool positive);
    // Answers the open date picker at `index` with the scripted date, from a worker thread.
    bool PickDate(std::size_t index);
    void SetPickedDate(std::string date) { pickedDate_ = std::move(date); }

    // What the player answers when the permission ("android.permission.X") is asked for; Granted unless set.
    // A permission denied for good is not asked again.
    void SetPermissionAnswer(const std::string& permission, PluginPermissionState answer);
    // The state before any request; Denied unless set.
    void SetPermissionState(const std::string& permission, PluginPermissionState state);
    PluginPermissionState PermissionState(const std::string& permission) const;

    void SetConnectivity(Connectivity c) { connectivity_ = c; }
    const Connectivity& GetConnectivity() const { return connectivity_; }
    void SetHasVibrator(bool has) { hasVibrator_ = has; }

    // Every call in order, with its arguments.
    const std::vector<PluginCall>& Calls() const { return calls_; }
    bool WasCalled(const std::string& method) const;
    const std::vector<std::string>& Toasts() const { return toasts_; }
    const std::vector<AlertDialogRecord>& Dialogs() const { return dialogs_; }
    const std::vector<DatePickerRecord>& DatePickers() const { return datePickers_; }
    // Vibration lengths in milliseconds, in order.
    const std::vector<std::int32_t>& Vibrations() const { return vibrations_; }
    const std::vector<std::string>& PermissionRequests() const { return permissionRequests_; }
    const std::vector<ShareRecord>& Shares() const { return shares_; }
    int RateDialogs() const { return rateDialogs_; }
    void Clear();

private:
    struct Permission {
        PluginPermissionState state = PluginPermissionState::Denied;
        PluginPermissionState answer = PluginPermissionState::Granted;
        bool requested = false;
    };

    std::vector<PluginCall> calls_;
    std::vector<std::string> toasts_;
    std::vector<AlertDialogRecord> dialogs_;
    std::vector<DatePickerRecord> datePickers_;
    std::vector<std::int32_t> vibrations_;
    std::vector<std::string> permissionRequests_;
    std::vector<ShareRecord> shares_;
    std::map<std::string, Permission> permissions_;
    std::string pickedDate_ = "2000-01-01";
    Connectivity connectivity_;
    bool hasVibrator_ = true;
    int rateDialogs_ = 0;
};

}  // namespace platform
