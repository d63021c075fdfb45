#pragma once
// The front over the maker's Android plug-in: every operation calls a static method of the plug-in by name.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/NativePlugin.h"

// Runs one of two actions when the player answers a native dialog.
class CZDialogCallback : public platform::IPluginDialogCallback {
public:
    CZDialogCallback(std::function<void()> OnPositive, std::function<void()> OnNegative)
        : _OnPositive(std::move(OnPositive)), _OnNegative(std::move(OnNegative)) {}

    void onPositiveButtonClick() override {
        if (_OnPositive) _OnPositive();
    }
    void onNegativeButtonClick() override {
        if (_OnNegative) _OnNegative();
    }

    std::function<void()> _OnPositive;
    std::function<void()> _OnNegative;
};

class CZ_APIController {
public:
    // Copied from the "Vibration" setting by the game-play data.
    static inline bool isVibrationEnable = true;

    // Only while vibration is enabled.
    static void Vibration(int milleSecond);
    static void VibrationAsPeek() { Vibration(20); }
    static void VibrationAsPop() { Vibration(40); }

    // A short native toast; "Unsupport platform" is logged where there is no plug-in.
    static void ShowToastMessage(const std::string& msg);
    // A one-button native alert; the callback runs the player's answer.
    static void ShowAlertDialog(const std::string& title, const std::string& msg, const std::string& positiveBtnText,
                                std::shared_ptr<CZDialogCallback> callback);
};
