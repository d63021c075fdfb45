#pragma once
// The 3-component float vector of sheet positions. Stands in until the engine's math types exist.
struct SheetVector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    bool operator==(const SheetVector3&) const = default;
};
