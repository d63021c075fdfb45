#pragma once
// A UI rectangle placed from the top-left corner of its parent, in canvas units: how UI tests, previews and
// benchmarks lay out their screens.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

inline GameObject* TopLeftBox(World& world, Transform* parent, float x, float y, float w, float h,
                              const char* name = "Box") {
    GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = engine::ui::EnsureRectTransform(*go);
    rt->SetAnchorMin({0.f, 1.f});
    rt->SetAnchorMax({0.f, 1.f});
    rt->SetPivot({0.f, 1.f});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, -y});
    return go;
}

}  // namespace engine::testing
