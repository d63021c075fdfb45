#include "meta/services/GifManager.h"

#include <random>

#include "engine/core/Log.h"
#include "meta/settings/SettingController.h"

void GifManager::Init() { isRecording = false; }

void GifManager::StartRecord() {
    if (SettingController::GetSetting(IntSetting::VFXInt) <= 0) return;
    if (isRecording) {
        engine::Log::Error("Is already recording");
        return;
    }
    if (!cameraPresets.empty()) {
        static std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> pick(0, cameraPresets.size() - 1);
        currentCameraPreset = cameraPresets[pick(random)];
        transform()->SetPosition(currentCameraPreset.position);
        transform()->SetLocalEulerAngles(currentCameraPreset.rotation);
    }
    isRecording = true;
    StartRoutine(RecordEnd());
}

engine::Routine GifManager::RecordEnd() {
    co_await engine::WaitForSeconds{kClipSeconds};
    isRecording = false;
}

void GifManager::SaveRecord() { lastSaveSpeedRatio = 1.1f; }

void GifManager::ResetGif() {}
