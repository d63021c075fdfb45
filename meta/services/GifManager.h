#pragma once
// Records a five-second clip of each play from a preset viewpoint and writes it as a GIF at the result.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/GameSystem/LifeCycles.h"

class GifManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    struct CameraPreset {
        engine::Vector3 position{};
        engine::Vector3 rotation{};  // Euler angles in degrees
        bool lookAtPlayer = false;
    };

    std::vector<CameraPreset> cameraPresets;
    CameraPreset currentCameraPreset;
    // The recorder's state: capturing frames, and the speed ratio of the last save (0: none).
    bool isRecording = false;
    float lastSaveSpeedRatio = 0.f;
    static constexpr float kClipSeconds = 5.f;

    void Init() override;
    // At a visual-effects level above 0 and with the recorder idle: moves to a random preset and records a
    // clip that ends by itself; while recording it logs "Is already recording".
    void StartRecord();
    // Writes the clip with the speed ratio 1.1.
    void SaveRecord();
    // Drops every buffered frame.
    void ResetGif();

private:
    engine::Routine RecordEnd();
};
