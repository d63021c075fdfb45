/*
 * Awake applies the current level and lists the switch in the static `switchs`, which RefreshAll
 * walks. OnDestroy and the destructor both take it off the list, so no dangling pointer stays
 * behind.
 */
#include "engine/render/features/VFXLevelSwitch.h"

#include <algorithm>

#include "engine/render/VisualEffects.h"

// A copy gets the groups but is not listed until its own Awake.
VFXLevelSwitch::VFXLevelSwitch(const VFXLevelSwitch& other)
    : engine::Cloneable<VFXLevelSwitch>(other), vfxLevelObjs(other.vfxLevelObjs) {}

VFXLevelSwitch::~VFXLevelSwitch() { Unlist(); }

void VFXLevelSwitch::Awake() {
    Switch();
    if (std::find(switchs.begin(), switchs.end(), this) == switchs.end()) switchs.push_back(this);
}

void VFXLevelSwitch::OnDestroy() { Unlist(); }

void VFXLevelSwitch::Unlist() { switchs.erase(std::remove(switchs.begin(), switchs.end(), this), switchs.end()); }

void VFXLevelSwitch::Switch() {
    const int level = engine::render::VisualEffects::Level();
    for (std::size_t i = 0; i < vfxLevelObjs.size(); ++i)
        for (auto& obj : vfxLevelObjs[i].objs)
            if (obj) obj->SetActive(level >= static_cast<int>(i));
}

void VFXLevelSwitch::RefreshAll() {
    // A switch may be destroyed while the level is applied (an object it turns off may own it).
    const std::vector<VFXLevelSwitch*> live = switchs;
    // Membership is tested first, since `s` may be deleted by now and must not be dereferenced.
    for (VFXLevelSwitch* s : live)
        if (std::find(switchs.begin(), switchs.end(), s) != switchs.end() && s->IsAlive()) s->Switch();
}
