#pragma once
// Eases its object through a loop of way points, turning it towards an angle per way point.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class Move1 : public engine::Cloneable<Move1> {
public:
    // Share of the way to the target covered each frame.
    static constexpr float kShare = 0.01f;

    std::vector<engine::Vector3> points;
    // Angles in degrees, one per way point.
    std::vector<engine::Vector3> orients;
    // Squared distance at which a way point counts as reached.
    float accuracy = 0.01f;
    engine::Vector3 currentPosiition;
    engine::Vector3 targetPos;
    engine::Vector3 targetOr;
    int indexp = 0;
    int indexo = 0;

    bool V3Equal(engine::Vector3 a, engine::Vector3 b) const { return (a - b).SqrMagnitude() < accuracy; }

    void Start() override;
    void Update() override;

private:
    bool valid_ = false;
};
