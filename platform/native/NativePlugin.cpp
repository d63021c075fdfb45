#include "platform/native/NativePlugin.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace platform {
namespace {

template <class T>
const T& Arg(const std::string& method, const std::vector<PluginArgument>& args, std::size_t i) {
    if (i >= args.size() || !std::holds_alternative<T>(args[i]))
        throw std::runtime_error("Wrong arguments for plug-in method " + method);
    return std::get<T>(args[i]);
}

void ExpectCount(const std::string& method, const std::vector<PluginArgument>& args, std::size_t n) {
    if (args.size() != n) throw std::runtime_error("Wrong arguments for plug-in method " + method);
}

}  // namespace

void NativePlugin::CallStatic(const std::string& method, const std::vector<PluginArgument>& args) {
    if (method == "CZ_ShowToastMessage") {
        ExpectCount(method, args, 1);
        const auto& text = Arg<std::string>(method, args, 0);
        engine::Log::Info("[Native] Toast: " + text);
        toasts_.push_back(text);
    } else if (method == "CZ_AlertDialog") {
        ExpectCount(method, args, 4);
        AlertDialogRecord d;
        d.title = Arg<std::string>(method, args, 0);
        d.message = Arg<std::string>(method, args, 1);
        d.positiveText = Arg<std::string>(method, args, 2);
        d.callback = Arg<std::shared_ptr<IPluginDialogCallback>>(method, args, 3);
        engine::Log::Info("[Native] Alert dialog: " + d.title + " / " + d.message + " [" + d.positiveText + "]");
        dialogs_.push_back(std::move(d));
    } else if (method == "CZ_AlertDialogWithCallback") {
        ExpectCount(method, args, 5);
        AlertDialogRecord d;
        d.title = Arg<std::string>(method, args, 0);
        d.message = Arg<std::string>(method, args, 1);
        d.positiveText = Arg<std::string>(method, args, 2);
        d.negativeText = Arg<std::string>(method, args, 3);
        d.callback = Arg<std::shared_ptr<IPluginDialogCallback>>(method, args, 4);
        engine::Log::Info("[Native] Alert dialog: " + d.title + " / " + d.message + " [" + d.positiveText + "] [" +
                          d.negativeText + "]");
        dialogs_.push_back(std::move(d));
    } else if (method == "CZ_Vibration") {
        ExpectCount(method, args, 1);
        auto ms = Arg<std::int32_t>(method, args, 0);
        engine::Log::Info("[Native] Vibration " + std::to_string(ms) + " ms");
        vibrations_.push_back(ms);
    } else {
        throw std::runtime_error("No plug-in method " + method);
    }
}

bool NativePlugin::Answer(std::size_t index, bool positive) {
    if (index >= dialogs_.size() || dialogs_[index].answered) return false;
    dialogs_[index].answered = true;
    auto callback = dialogs_[index].callback;  // the callback may show another dialog
    if (callback) {
        if (positive) callback->onPositiveButtonClick();
        else callback->onNegativeButtonClick();
    }
    return true;
}

void NativePlugin::Clear() {
    toasts_.clear();
    dialogs_.clear();
    vibrations_.clear();
}

}  // namespace platform
