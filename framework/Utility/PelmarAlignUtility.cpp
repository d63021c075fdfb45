/*
 * Lines up a group of transforms along one world axis. The two public methods check the enum
 * value, translate it into a shared Mode and call Align with axis 0 for x or 1 for y. Align finds
 * the lowest and highest position and moves the elements on that axis only. Input it cannot use
 * throws std::invalid_argument before anything has moved.
 */
#include "framework/Utility/PelmarAlignUtility.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ZelkorGames {

namespace {

enum class Mode { Low, Center, High, Average };

// One axis of world position: 0 for x, 1 for y.
float Get(const engine::Transform* t, int axis) {
    const engine::Vector3 p = t->position();
    return axis == 0 ? p.x : p.y;
}
void Set(engine::Transform* t, int axis, float v) {
    engine::Vector3 p = t->position();
    (axis == 0 ? p.x : p.y) = v;
    t->SetPosition(p);
}

void Align(const std::vector<engine::Transform*>& elements, int axis, Mode mode) {
    // Null entries are dropped first, so they count neither as objects nor towards the minimum of
    // two.
    std::vector<engine::Transform*> group;
    for (engine::Transform* t : elements)
        if (t) group.push_back(t);
    // Average divides by the group size less one, which a single object would make zero.
    if (mode == Mode::Average && group.size() < 2) throw std::invalid_argument("You have to select more than 1 object.");
    if (group.empty()) throw std::invalid_argument("There is no object to align.");

    // The range is fixed before the first move, so moving elements does not shift the target.
    float low = Get(group.front(), axis), high = low;
    for (const engine::Transform* t : group) {
        low = std::min(low, Get(t, axis));
        high = std::max(high, Get(t, axis));
    }
    switch (mode) {
        case Mode::Low:
            for (engine::Transform* t : group) Set(t, axis, low);
            break;
        case Mode::High:
            for (engine::Transform* t : group) Set(t, axis, high);
            break;
        case Mode::Center:
            for (engine::Transform* t : group) Set(t, axis, (low + high) / 2.f);
            break;
        case Mode::Average: {
            // Sorting keeps the elements in their order along the axis, and ties stay in the order
            // given.
            std::stable_sort(group.begin(), group.end(),
                             [axis](const engine::Transform* a, const engine::Transform* b) { return Get(a, axis) < Get(b, axis); });
            const float last = static_cast<float>(group.size() - 1);
            for (std::size_t i = 0; i < group.size(); ++i) {
                // Positions 0, 1 and 10 give f = 0, 0.5 and 1, so the middle one moves to 5 and
                // the ends stay.
                const float f = std::clamp(static_cast<float>(i) / last, 0.f, 1.f);
                Set(group[i], axis, low + (high - low) * f);
            }
            break;
        }
    }
}

}  // namespace

void PelmarAlignUtility::SetHorizontalAlign(const std::vector<engine::Transform*>& elements, AlignHorizontal alignHorizontal) {
    // Indexed by the enum's value, so the entries must follow the order of AlignHorizontal.
    static constexpr Mode modes[] = {Mode::Low, Mode::Center, Mode::High, Mode::Average};
    const int i = static_cast<int>(alignHorizontal);
    if (i < 0 || i > 3) throw std::invalid_argument("Unknown horizontal alignment " + std::to_string(i));
    Align(elements, 0, modes[i]);
}

void PelmarAlignUtility::SetVerticalAlign(const std::vector<engine::Transform*>& elements, AlignVertical alignVertical) {
    // Top is the largest y, Bottom the smallest.
    static constexpr Mode modes[] = {Mode::High, Mode::Center, Mode::Low, Mode::Average};
    const int i = static_cast<int>(alignVertical);
    // An enum can hold a value outside its enumerators, which would read past the table.
    if (i < 0 || i > 3) throw std::invalid_argument("Unknown vertical alignment " + std::to_string(i));
    Align(elements, 1, modes[i]);
}

}  // namespace ZelkorGames
