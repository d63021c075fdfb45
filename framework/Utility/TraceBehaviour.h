#pragma once
// A pooled object that bursts out in a random direction and then homes in on a target with growing
// acceleration and damping, like a coin flying to the currency bar. The flight runs on the shared routine
// host and ends only by arrival; returning the object to its pool is the end callback's job.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/Utility/ObjectPool.h"

namespace ZelkorGames {

class TraceBehaviour : public engine::Cloneable<TraceBehaviour, PoolableObject> {
public:
    using OnEnd = std::function<void(engine::GameObject*, engine::Vector3)>;

    engine::Vector2 explodeForceRandomRange;  // lower and upper burst speed
    float acc_ad = 0.f;                       // growth of the homing acceleration per second
    float acc = 0.f;                          // homing acceleration at the start
    float currentAcc = 0.f;
    bool is2D = false;  // the flight stays in its z plane
    float destroyRange = 0.5f;
    float smoothFactor = 0.1f;  // damping per 1/60 s

    // Flies to the world point; `onEnd` gets this object and the point one frame after it arrived. With
    // `isRelitiveSpeed` speeds, accelerations and the side-pass range scale with the screen height in pixels.
    std::shared_ptr<engine::RoutineHandle> StartTrace(engine::Vector3 target, OnEnd onEnd, bool isRelitiveSpeed);
    // Flies to a moving transform; `onEnd` gets its position at arrival. When the target is destroyed the
    // flight ends where it last saw it.
    std::shared_ptr<engine::RoutineHandle> StartTrace(engine::Transform* target, OnEnd onEnd);

    void Configure(const nlohmann::json& fields) override;

protected:
    // The burst: a random direction (in the plane for 2-D flights) at a random speed of the range, times l.
    virtual engine::Vector3 Burst(float l, bool planar);

private:
    enum class Side { None, Left, Right };
    static engine::Routine FlyToPoint(engine::Ref<TraceBehaviour> self, engine::Vector3 target, OnEnd onEnd, float l);
    static engine::Routine FlyToTransform(engine::Ref<TraceBehaviour> self, engine::Ref<engine::Transform> target,
                                          OnEnd onEnd);
};

}  // namespace ZelkorGames
