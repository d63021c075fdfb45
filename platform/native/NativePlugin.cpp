/*
 * Carries out plug-in calls by recording them, so toasts, dialogs, shares and permission requests
 * can be inspected instead of shown. Calls arrive by method name with a list of variant arguments,
 * which are checked for count and exact type before use. Dialogs and date pickers keep their
 * callbacks until they are answered by index, and the callback then runs on a separate thread.
 * Permissions are a small state machine whose outcomes are set in advance.
 */
#include "platform/native/NativePlugin.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"

namespace platform {
namespace {

// Returns a reference into args, valid only as long as the list is. The type must match exactly:
// an int32 argument is not converted to or from another number type.
template <class T>
const T& Arg(const std::string& method, const std::vector<PluginArgument>& args, std::size_t i) {
    if (i >= args.size() || !std::holds_alternative<T>(args[i]))
        throw std::runtime_error("Wrong arguments for plug-in method " + method);
    return std::get<T>(args[i]);
}

// Catches surplus arguments, which reading them one by one would not notice.
void ExpectCount(const std::string& method, const std::vector<PluginArgument>& args, std::size_t n) {
    if (args.size() != n) throw std::runtime_error("Wrong arguments for plug-in method " + method);
}

// The plug-in calls back on a thread of its own.
template <class F>
void OnWorkerThread(F&& f) {
    // The join makes the caller wait until f has finished, so its effects are visible on return. f
    // must not wait for the calling thread, which would deadlock, nor let an exception escape,
    // which would end the process.
    std::thread worker(std::forward<F>(f));
    worker.join();
}

}  // namespace

PluginResult NativePlugin::CallStatic(const std::string& method, const std::vector<PluginArgument>& args) {
    // Recorded before the arguments are checked, so a known method called with wrong arguments
    // throws but still counts as called.
    calls_.push_back({method, args});
    if (method == "CZ_ShowToastMessage") {
        ExpectCount(method, args, 1);
        const auto& text = Arg<std::string>(method, args, 0);
        engine::Log::Info("[Native] Toast: " + text);
        toasts_.push_back(text);
    } else if (method == "CZ_AlertDialog" || method == "CZ_AlertDialogWithCallback") {
        // The second button shifts the callback: with two buttons it is argument 4 of 5, with one
        // it is argument 3 of 4 and negativeText is not set.
        const bool twoButtons = method == "CZ_AlertDialogWithCallback";
        ExpectCount(method, args, twoButtons ? 5 : 4);
        AlertDialogRecord d;
        d.title = Arg<std::string>(method, args, 0);
        d.message = Arg<std::string>(method, args, 1);
        d.positiveText = Arg<std::string>(method, args, 2);
        if (twoButtons) d.negativeText = Arg<std::string>(method, args, 3);
        d.callback = Arg<std::shared_ptr<IPluginDialogCallback>>(method, args, twoButtons ? 4 : 3);
        engine::Log::Info("[Native] Alert dialog: " + d.title + " / " + d.message + " [" + d.positiveText + "]" +
                          (twoButtons ? " [" + d.negativeText + "]" : ""));
        dialogs_.push_back(std::move(d));
    } else if (method == "CZ_DatePickerWithCallback") {
        ExpectCount(method, args, 1);
        datePickers_.push_back({Arg<std::shared_ptr<IPluginDatePickerCallback>>(method, args, 0), false});
        engine::Log::Info("[Native] Date picker");
    } else if (method == "CZ_Vibration") {
        ExpectCount(method, args, 1);
        auto ms = Arg<std::int32_t>(method, args, 0);
        // Every hit of a play vibrates: recorded, not logged.
        vibrations_.push_back(ms);
    } else if (method == "CZ_HasVibration") {
        ExpectCount(method, args, 0);
        return hasVibrator_;
    } else if (method == "CZ_RequestPermission") {
        ExpectCount(method, args, 1);
        const auto& name = Arg<std::string>(method, args, 0);
        Permission& p = permissions_[name];
        // A request takes on the prepared answer, so Denied with the answer Granted becomes
        // Granted. DeniedNeverAsk is final for requests; only SetPermissionState leads out of it.
        if (p.state != PluginPermissionState::DeniedNeverAsk) p.state = p.answer;
        p.requested = true;
        permissionRequests_.push_back(name);
        engine::Log::Info("[Native] Permission asked: " + name);
    } else if (method == "CZ_PermissionState") {
        ExpectCount(method, args, 1);
        return static_cast<std::int32_t>(PermissionState(Arg<std::string>(method, args, 0)));
    } else if (method == "CZ_HasPermission") {
        ExpectCount(method, args, 1);
        return PermissionState(Arg<std::string>(method, args, 0)) == PluginPermissionState::Granted;
    } else if (method == "CZ_PermissionNeedShowDialog") {
        ExpectCount(method, args, 1);
        // A permission never asked for gives false, and so do Granted and DeniedNeverAsk.
        auto it = permissions_.find(Arg<std::string>(method, args, 0));
        // The system asks for an explanation after a denial that may still be reversed.
        return it != permissions_.end() && it->second.requested && it->second.state == PluginPermissionState::Denied;
    } else if (method == "CZ_ShowRateUsDialog") {
        ExpectCount(method, args, 0);
        ++rateDialogs_;
        engine::Log::Info("[Native] Rate dialog");
    } else if (method == "CZ_NativeShare") {
        ExpectCount(method, args, 5);
        ShareRecord r{Arg<std::string>(method, args, 0), Arg<std::string>(method, args, 1),
                      Arg<std::string>(method, args, 2), Arg<std::string>(method, args, 3),
                      Arg<std::int32_t>(method, args, 4)};
        if (r.authority.empty()) throw std::runtime_error("Parameter 'authority' is null or empty!");
        std::error_code ec;
        // An empty path shares text only and skips the check. With the error code, an unreadable
        // path counts as not found instead of throwing a filesystem error.
        if (!r.mediaPath.empty() && !std::filesystem::is_regular_file(r.mediaPath, ec))
            throw std::runtime_error("File not found at " + r.mediaPath);
        engine::Log::Info("[Native] Share: " + r.subject + (r.mediaPath.empty() ? "" : " with " + r.mediaPath));
        shares_.push_back(std::move(r));
    } else {
        // Takes back the record made on entry, so WasCalled stays false for an unknown name.
        calls_.pop_back();
        throw std::runtime_error("No plug-in method " + method);
    }
    return std::monostate{};
}

// Presses a button of the dialog at this index, counted in the order shown since the last Clear.
// False means no such dialog or one already answered; a dialog without a callback still gives
// true.
bool NativePlugin::Answer(std::size_t index, bool positive) {
    if (index >= dialogs_.size() || dialogs_[index].answered) return false;
    // Marked before the callback runs, so a second answer from inside it is refused. The callback
    // is copied out as well, so it stays alive even if it clears the records.
    dialogs_[index].answered = true;
    auto callback = dialogs_[index].callback;
    if (callback) OnWorkerThread([callback, positive] {
            if (positive) callback->onPositiveButtonClick();
            else callback->onNegativeButtonClick();
        });
    return true;
}

bool NativePlugin::PickDate(std::size_t index) {
    if (index >= datePickers_.size() || datePickers_[index].answered) return false;
    datePickers_[index].answered = true;
    auto callback = datePickers_[index].callback;
    // The date is copied at this moment, so changing pickedDate_ later does not affect this pick.
    if (callback) OnWorkerThread([callback, date = pickedDate_] { callback->onResultClick(date); });
    return true;
}

// Sets what the next request will lead to; the current state stays as it is until then.
void NativePlugin::SetPermissionAnswer(const std::string& permission, PluginPermissionState answer) {
    permissions_[permission].answer = answer;
}

// Changes the state at once without marking the permission as requested, so setting Denied here
// does not by itself call for an explanation.
void NativePlugin::SetPermissionState(const std::string& permission, PluginPermissionState state) {
    permissions_[permission].state = state;
}

PluginPermissionState NativePlugin::PermissionState(const std::string& permission) const {
    auto it = permissions_.find(permission);
    // An unknown permission counts as Denied, and looking it up adds no entry.
    return it == permissions_.end() ? PluginPermissionState::Denied : it->second.state;
}

bool NativePlugin::WasCalled(const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const PluginCall& c) { return c.method == method; });
}

// Empties the records, so dialog and date picker indexes start from 0 again. Permissions, the
// picked date and the vibrator setting are kept.
void NativePlugin::Clear() {
    calls_.clear();
    toasts_.clear();
    dialogs_.clear();
    datePickers_.clear();
    vibrations_.clear();
    permissionRequests_.clear();
    shares_.clear();
    rateDialogs_ = 0;
}

}  // namespace platform
