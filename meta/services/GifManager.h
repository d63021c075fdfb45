#pragma once
// Records a five-second clip of each play from a preset viewpoint, keeps its frames for a looping preview on
// the result side, and writes it as a GIF for the share button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/GameSystem/LifeCycles.h"
#include "platform/gif/GifRecorder.h"

namespace engine {
class Camera;
namespace ui {
class RawImage;
}
}  // namespace engine

class GifManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    struct CameraPreset {
        engine::Vector3 position{};
        engine::Vector3 rotation{};  // Euler angles in degrees
        bool lookAtPlayer = false;
    };

    // Scene configuration.
    std::vector<CameraPreset> cameraPresets;
    engine::Camera* camera = nullptr;             // on only while a clip is recorded
    engine::Transform* logoObject = nullptr;      // placed in front of the recording camera
    engine::Transform* lookAtTarget = nullptr;    // the player, for presets that follow it

    CameraPreset currentCameraPreset;
    float timePerFrame = 0.f;
    static constexpr float kClipSeconds = 5.f;
    static constexpr float kSaveSpeedRatio = 1.1f;

    // Takes the recorder of the same object (adding one when the scene has none) and switches the camera off.
    void Init() override;
    void Start() override;
    void Update() override;

    // At a visual-effects level above 0 and with the recorder idle: moves to a random preset and records a
    // clip that pauses by itself after five seconds. While recording it logs "Is already recording"; without
    // presets it is refused with a logged message.
    void StartRecord();
    // Writes the clip with the speed ratio 1.1.
    void SaveRecord();
    std::string GetGifPath() const;
    bool IsGifAvailable() const;
    bool IsRecording() const;
    // Stops a running preview and loops the captured frames in `image`, calling the two actions around the
    // half-second load (both at once when there are no frames).
    void StartPreviewGif(engine::ui::RawImage* image, std::function<void()> onLoadStart,
                         std::function<void()> onLoadFinish);
    void StopPreviewGif();
    bool IsPreviewRunning() const;
    // Drops every captured frame.
    void ResetGif();

    platform::GifRecorder* recorder() const { return recorder_; }

private:
    engine::Routine RecordEnd();
    engine::Routine Preview(engine::ui::RawImage* image, std::function<void()> onLoadStart,
                            std::function<void()> onLoadFinish);
    void SetCameraOn(bool on);
    platform::GifRecorder* recorder_ = nullptr;
    std::shared_ptr<engine::RoutineHandle> preview_;
};
