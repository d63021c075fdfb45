/*
 * Shows one child of a root and hides its siblings; the root comes from a configured path bound in
 * Awake, and the type registry lets events call SetSkin by name.
 */
#include "ui/skins/SkinChanger.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

void SkinChanger::SetSkin(int skinIndex) {
    engine::Transform* root = skinRoot.get();
    const std::vector<engine::Transform*> children = root ? root->children() : std::vector<engine::Transform*>{};
    // Checked before any child is touched, so a failing call changes nothing. Without a root the
    // list is empty: 0 throws, -1 passes.
    if (skinIndex >= static_cast<int>(children.size()))
        throw std::out_of_range("skinIndex : " + std::to_string(skinIndex) + " is bigger than skinRoot.childCount");
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->gameObject()->SetActive(static_cast<int>(i) == skinIndex);
}

void SkinChanger::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"skinRoot"}); }

void SkinChanger::Awake() { paths_.Bind(*this, "skinRoot", skinRoot); }

void SkinChanger::Register(engine::reflect::TypeRegistry& r) {
    r.Register<SkinChanger>("SkinChanger")
        .Base<engine::Component>()
        .Factory()
        .Configurable()
        .Method("SetSkin", {engine::reflect::ValueKind::Int},
                [](SkinChanger& changer, const std::vector<engine::reflect::Value>& a) {
                    // A call without arguments shows the first child.
                    changer.SetSkin(a.empty() ? 0 : std::get<std::int32_t>(a[0]));
                });
}
