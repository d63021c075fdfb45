#pragma once
// Shows exactly one child of `skinRoot` by index: the alternative looks of an object, picked by scene events.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "ui/common/ScreenFields.h"

namespace engine::reflect {
class TypeRegistry;
}

class SkinChanger : public engine::Cloneable<SkinChanger> {
public:
    SkinChanger() = default;
    SkinChanger(const SkinChanger& o) : engine::Cloneable<SkinChanger>(o), paths_(o.paths_) {}

    engine::Ref<engine::Transform> skinRoot;

    // Activates child `skinIndex` and deactivates the others; a negative index deactivates them all. Throws
    // std::out_of_range for an index at or above the child count.
    void SetSkin(int skinIndex);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    // The component with its SetSkin(int) for templates and their events.
    static void Register(engine::reflect::TypeRegistry& r);

private:
    ScreenPaths paths_;
};
