#pragma once
// Shakes a transform's world position by smooth noise that dies away, and puts it back where it was.
// Shakes run on their own shaker object, so they outlive whatever started them.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/Utility/Ease.h"

namespace ZelkorGames {

class PerlinShaker : public engine::Component {
public:
    // The single shaker: on first use a new object "PerlinShaker" that survives scene loads. Null without a
    // world.
    static PerlinShaker* Instance();

    // Shakes `transform` for `duration` seconds by up to `magnetude` per axis. `motion` is the speed through
    // the noise; with `isSexy` that speed dies away too. Shakes of one transform may overlap: each removes
    // only its own offset. Null when no shaker can run (the application is quitting).
    static std::shared_ptr<engine::RoutineHandle> ShakePosition(engine::Transform* transform, engine::Vector3 magnetude,
                                                                float duration, float motion, bool isSexy,
                                                                bool isIgnoreTimeScale, EaseStyle easeStyle);

    // Smooth two-dimensional noise with values in [0, 1].
    static float PerlinNoise(float x, float y);

private:
    static engine::Routine Shake(engine::Ref<engine::Transform> target, engine::Vector3 magnetude, float duration,
                                 float motion, bool isSexy, bool isIgnoreTimeScale, EaseStyle easeStyle);

    static inline engine::Ref<PerlinShaker> instance;
};

}  // namespace ZelkorGames
