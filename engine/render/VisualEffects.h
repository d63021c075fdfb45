#pragma once
// The visual-effects level of the player's graphics setting (0 = lowest), as the render features read it.
// The app points it at the stored setting; until then it is 2, the default of desktop machines.
#include <functional>
#include <utility>

namespace engine::render {

class VisualEffects {
public:
    static int Level() { return source_ ? source_() : 2; }
    static void SetLevelSource(std::function<int()> source) { source_ = std::move(source); }

private:
    static inline std::function<int()> source_;
};

}  // namespace engine::render
