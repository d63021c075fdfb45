#pragma once
// A pool of scene objects for the tile runway: one queue of copies per template, handed out in turn (whether
// or not the last use is still in view), with no return step; copies the camera has passed are switched off.
#include <deque>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {
class World;
}

class PoolManager : public engine::Cloneable<PoolManager> {
public:
    // Depth behind the camera after which a copy is switched off.
    static constexpr float kBehindCamera = 25.f;

    // The pool manager made last.
    static inline engine::Ref<PoolManager> Instance;
    // Copies by their template's instance id.
    std::map<int, std::deque<engine::Ref<engine::GameObject>>> pool;
    engine::Ref<engine::Camera> cam;

    // Makes `numberOfObj` inactive copies of the template, once per template.
    void CreatePool(engine::GameObject* templateObject, int numberOfObj);
    // The next copy of the template with that id, switched on and placed. Throws std::out_of_range when the
    // template has no pool or its pool holds no copy.
    engine::GameObject* Reuse(int gameObjKey, engine::Vector3 position, engine::Quaternion orientation);
    // The next copy where it is.
    engine::GameObject* Reuse(int gameObjKey);

    void Awake() override;
    void Start() override;
    void Update() override;

    static PoolManager* Create(engine::World& world);

private:
    engine::GameObject* Next(int gameObjKey);
};
