#pragma once
// Turns groups of effect objects on or off by the visual-effects level: group i is shown exactly when the
// level is at least i. Every live switch is listed, so a changed level reaches them all at once.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class VFXLevelSwitch : public engine::Cloneable<VFXLevelSwitch> {
public:
    struct VFXLevelObjs {
        std::vector<engine::Ref<engine::GameObject>> objs;
    };

    std::vector<VFXLevelObjs> vfxLevelObjs = std::vector<VFXLevelObjs>(3);
    static inline std::vector<VFXLevelSwitch*> switchs;

    VFXLevelSwitch() = default;
    VFXLevelSwitch(const VFXLevelSwitch& other);
    ~VFXLevelSwitch() override;

    void Awake() override;
    void OnDestroy() override;

    void Switch();
    static void RefreshAll();

private:
    void Unlist();
};
