#pragma once
// Stand-in for the maker's Android plug-in: static methods called by name with boxed arguments. It logs and
// keeps what it was asked to do (toasts, alert dialogs, vibrations) so that tests can read it and the screens
// can show it later. A dialog stays open until Answer runs one of its callbacks.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The plug-in's callback interface for dialogs (com.CloudZelkor.AndroidNative.CZDialogCallback).
class IPluginDialogCallback {
public:
    virtual ~IPluginDialogCallback() = default;
    virtual void onPositiveButtonClick() = 0;
    virtual void onNegativeButtonClick() = 0;
};

using PluginArgument = std::variant<std::int32_t, bool, std::string, std::shared_ptr<IPluginDialogCallback>>;

struct AlertDialogRecord {
    std::string title;
    std::string message;
    std::string positiveText;
    std::string negativeText;  // empty for a one-button dialog
    std::shared_ptr<IPluginDialogCallback> callback;
    bool answered = false;
};

class NativePlugin {
public:
    // Calls a static method of the plug-in. A method the plug-in lacks, or arguments of the wrong number or
    // kind, throw std::runtime_error, as the Java bridge does.
    void CallStatic(const std::string& method, const std::vector<PluginArgument>& args);

    // Answers the open dialog at `index` (in the order shown): runs its positive or negative callback once.
    // False when there is no such dialog or it was answered already.
    bool Answer(std::size_t index, bool positive);

    const std::vector<std::string>& Toasts() const { return toasts_; }
    const std::vector<AlertDialogRecord>& Dialogs() const { return dialogs_; }
    // Vibration lengths in milliseconds, in order.
    const std::vector<std::int32_t>& Vibrations() const { return vibrations_; }
    void Clear();

private:
    std::vector<std::string> toasts_;
    std::vector<AlertDialogRecord> dialogs_;
    std::vector<std::int32_t> vibrations_;
};

}  // namespace platform
