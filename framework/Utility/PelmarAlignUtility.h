#pragma once
// Lines up a group of transforms along the world x or y axis, or spreads them evenly between the outermost
// two, as a layout tool aligns selected objects.
#include <ranges>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"

namespace ZelkorGames {

enum class AlignHorizontal { Left = 0, Center = 1, Right = 2, Average = 3 };
enum class AlignVertical { Top = 0, Center = 1, Bottom = 2, Average = 3 };

class PelmarAlignUtility {
public:
    // Changes world x only. Throws std::invalid_argument, changing nothing, for an empty group, and for
    // Average with fewer than 2 transforms ("You have to select more than 1 object."). Null entries are left out.
    static void SetHorizontalAlign(const std::vector<engine::Transform*>& elements, AlignHorizontal alignHorizontal);
    // Changes world y only; Top is the largest y.
    static void SetVerticalAlign(const std::vector<engine::Transform*>& elements, AlignVertical alignVertical);

    // Any other sequence of transforms.
    template <std::ranges::input_range R>
        requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<engine::Transform*>>)
    static void SetHorizontalAlign(R&& elements, AlignHorizontal alignHorizontal) {
        SetHorizontalAlign(Collect(elements), alignHorizontal);
    }
    template <std::ranges::input_range R>
        requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<engine::Transform*>>)
    static void SetVerticalAlign(R&& elements, AlignVertical alignVertical) {
        SetVerticalAlign(Collect(elements), alignVertical);
    }

private:
    template <class R>
    static std::vector<engine::Transform*> Collect(R&& elements) {
        std::vector<engine::Transform*> out;
        for (auto&& e : elements) {
            if constexpr (std::is_convertible_v<decltype(e), engine::Transform*>) out.push_back(e);
            else out.push_back(e.get());  // references and owning pointers
        }
        return out;
    }
};

}  // namespace ZelkorGames
