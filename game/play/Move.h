#pragma once
// Drives its object forward and lays runway tiles ahead of it from the scene pool, never the same template
// twice in a row.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class Move : public engine::Cloneable<Move> {
public:
    // Distance between two tiles, and how far ahead of the object the next tile must lie.
    static constexpr float kTileLength = 50.f;
    static constexpr float kLayAhead = 100.f;

    // Units per second.
    float speed = 10.f;
    engine::Vector3 forward{0.f, 0.f, 1.f};
    std::vector<engine::Ref<engine::GameObject>> Tiles;
    // Depth of the next tile.
    float zPos = 0.f;
    // Tiles laid at start.
    int starTiles = 2;
    // Instance id of the template laid last.
    int prevRand = 0;
    // Instance id of the template to lay.
    int num = 0;
    // The draws of templates follow this seed.
    std::uint32_t seed = 0;

    void LayTile();
    void Start() override;
    void Update() override;

private:
    std::mt19937 rng_;
    bool warned_ = false;
};
