#include "meta/services/CZ_APIController.h"

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

void CZ_APIController::Vibration(int milleSecond) {
    if (!isVibrationEnable) return;
    if (auto* plugin = platform::PlatformServices::Native())
        plugin->CallStatic("CZ_Vibration", {static_cast<std::int32_t>(milleSecond)});
}

void CZ_APIController::ShowToastMessage(const std::string& msg) {
    auto* plugin = platform::PlatformServices::Native();
    if (!plugin) {
        engine::Log::Warning("Unsupport platform");
        return;
    }
    plugin->CallStatic("CZ_ShowToastMessage", {msg});
}

void CZ_APIController::ShowAlertDialog(const std::string& title, const std::string& msg,
                                       const std::string& positiveBtnText, std::shared_ptr<CZDialogCallback> callback) {
    if (auto* plugin = platform::PlatformServices::Native())
        plugin->CallStatic("CZ_AlertDialog", {title, msg, positiveBtnText,
                                              std::shared_ptr<platform::IPluginDialogCallback>(std::move(callback))});
}
