#pragma once
// Turns its object like a trackball by drags of the pointer; once let go, the spin fades and the object
// eases back to no rotation. Optionally only on some pages of the screens.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class RotationSlider3D : public engine::Cloneable<RotationSlider3D> {
public:
    engine::Ref<engine::Transform> _transformCache;
    // Screen width / height, measured once.
    static inline float _scrn_ratio = 0.f;
    engine::Vector2 lastMousePos;
    engine::Vector2 v;
    float slideFriction = 0.2f;
    float slideStrengh = 10.f;
    float resetSmoothFrictionMax = 0.2f;
    float resetSmoothFadeInDuration = 2.f;
    float resetSmoothFriction = 0.f;
    // The band of viewport heights (exclusive) where drags count.
    engine::Vector2 inputRangeY{0.f, 1.f};
    bool invertX = false;
    bool invertY = false;
    bool useWhitelisting = false;
    // Pages (by name) on which the slider works while useWhitelisting is set.
    std::vector<std::string> viewPageWhitelisting;

    // False while whitelisting is on and the current page is not listed (an empty list restricts nothing).
    bool OnAllowedPage() const;
    // One frame with the engine's frame time dt.
    void Step(float dt);
    void Update() override;
};
