/*
 * Records a short clip from a randomly chosen camera preset and plays its frames back into an
 * image. Init finds or adds the recorder and must run before StartRecord can do anything.
 * StartRecord places this object, starts the recorder and launches RecordEnd, a routine that keeps
 * the camera on for the clip's length and then pauses the recorder. Update turns the object
 * towards the target while the chosen preset asks for it. Saving, previewing and resetting all
 * work on the frames the recorder holds.
 */
#include "meta/services/GifManager.h"

#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "meta/settings/SettingController.h"

namespace {
constexpr float kPi = 3.14159265f;
}

void GifManager::Init() {
    recorder_ = GetComponent<platform::GifRecorder>();
    if (!recorder_) recorder_ = gameObject()->AddComponent<platform::GifRecorder>();
    // 0.0606 s a frame is 16.5 frames a second. It has to be set before the next line, because the
    // field starts at 0 and is the divisor there.
    timePerFrame = 0.060606062f;
    recorder_->framesPerSecond = 1.f / timePerFrame;  // the preview plays the clip at the speed it was taken
    SetCameraOn(false);
}

void GifManager::SetCameraOn(bool on) {
    if (camera) camera->SetEnabled(on);
}

void GifManager::Start() {
    // The logo sits at the viewport point (0.2, 0.2), 20 units in front of the recording camera.
    if (!logoObject || !camera) return;
    const engine::Transform* eye = camera->transform();
    const float depth = 20.f;
    // With a field of view of 60 degrees this is 20 * tan(30) = 11.55, and the half width 6.50.
    // The viewport value 0.2 becomes (0.2 - 0.5) * 2 = -0.6, so the logo lands 3.90 to the left
    // and 6.93 below the centre.
    const float halfHeight = depth * std::tan(camera->fieldOfView * 0.5f * kPi / 180.f);
    const float halfWidth = halfHeight * 9.f / 16.f;  // the portrait screen
    logoObject->SetPosition(eye->position() + eye->forward() * depth + eye->right() * ((0.2f - 0.5f) * 2.f * halfWidth) +
                            eye->up() * ((0.2f - 0.5f) * 2.f * halfHeight));
}

void GifManager::Update() {
    // Until the first StartRecord the current preset is the default one with lookAtPlayer false,
    // so nothing turns.
    if (!currentCameraPreset.lookAtPlayer || !lookAtTarget) return;
    const engine::Vector3 d = lookAtTarget->position() - transform()->position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A target at the same spot gives no direction; atan2(0, 0) would snap the view to zero
    // angles, so the last rotation stays.
    if (flat <= 1e-6f && std::fabs(d.y) <= 1e-6f) return;
    const float yaw = std::atan2(d.x, d.z) * 180.f / kPi;
    // The sign is turned so that a higher target gives a negative pitch: 1 up and 1 away is -45.
    const float pitch = -std::atan2(d.y, flat) * 180.f / kPi;
    transform()->SetRotation(engine::Quaternion::Euler({pitch, yaw, 0.f}));
}

bool GifManager::IsRecording() const {
    return recorder_ && recorder_->state() == platform::GifRecorder::State::Recording;
}

void GifManager::StartRecord() {
    if (SettingController::GetSetting(IntSetting::VFXInt) <= 0) return;
    if (!recorder_) {
        engine::Log::Error("GifManager: StartRecord before Init");
        return;
    }
    if (IsRecording()) {
        engine::Log::Error("Is already recording");
        return;
    }
    // Drawing from an empty list would be undefined: no presets, no clip.
    if (cameraPresets.empty()) {
        engine::Log::Error("GifManager: no camera presets are set, no clip is recorded");
        return;
    }
    static std::mt19937 random{std::random_device{}()};
    // Both ends of the range are inclusive, hence size - 1.
    std::uniform_int_distribution<std::size_t> pick(0, cameraPresets.size() - 1);
    currentCameraPreset = cameraPresets[pick(random)];
    transform()->SetPosition(currentCameraPreset.position);
    // This is only the starting angle for a preset with lookAtPlayer: Update replaces it while a
    // target is set.
    transform()->SetLocalEulerAngles(currentCameraPreset.rotation);
    recorder_->Record();
    StartRoutine(RecordEnd());
}

engine::Routine GifManager::RecordEnd() {
    SetCameraOn(true);
    co_await engine::WaitForSeconds{kClipSeconds};
    // Pausing keeps the captured frames, which the preview and SaveRecord still need.
    if (recorder_) recorder_->Pause();
    SetCameraOn(false);
}

void GifManager::SaveRecord() {
    if (recorder_) recorder_->Save(kSaveSpeedRatio);
}

std::string GifManager::GetGifPath() const { return recorder_ ? recorder_->SavedFilePath() : std::string(); }

bool GifManager::IsGifAvailable() const { return recorder_ && !recorder_->Frames().empty(); }

void GifManager::StartPreviewGif(engine::ui::RawImage* image, std::function<void()> onLoadStart,
                                 std::function<void()> onLoadFinish) {
    // Two running previews would write to the same image in turn.
    StopPreviewGif();
    preview_ = StartRoutine(Preview(image, std::move(onLoadStart), std::move(onLoadFinish)));
}

void GifManager::StopPreviewGif() {
    if (preview_) StopRoutine(preview_);
    preview_.reset();
}

bool GifManager::IsPreviewRunning() const { return preview_ && preview_->IsRunning(); }

engine::Routine GifManager::Preview(engine::ui::RawImage* image, std::function<void()> onLoadStart,
                                    std::function<void()> onLoadFinish) {
    if (onLoadStart) onLoadStart();
    if (!IsGifAvailable()) {
        if (onLoadFinish) onLoadFinish();
        co_return;
    }
    co_await engine::WaitForSeconds{0.5f};
    if (onLoadFinish) onLoadFinish();
    // A copy, so a reset during the preview doesn't pull frames from under it.
    const std::vector<std::shared_ptr<engine::ui::Texture2D>> frames(recorder_->Frames().begin(),
                                                                      recorder_->Frames().end());
    // The frames may have been flushed during the half-second wait; the modulo below would then
    // divide by zero.
    if (frames.empty()) co_return;
    // The loop has no end of its own and runs until the routine is stopped; three frames are shown
    // as 0, 1, 2, 0.
    for (std::size_t i = 0;; i = (i + 1) % frames.size()) {
        co_await engine::WaitForSeconds{timePerFrame};
        if (image) image->SetTexture(frames[i]);
    }
}

void GifManager::ResetGif() {
    if (recorder_) recorder_->FlushMemory();
}
