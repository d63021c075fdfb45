#pragma once
// The animator-state hook of element templates: when an animator enters its "Disable" state outside a
// transition, the element that owns the animator is remembered by the animator's id.
#include <map>

#include "engine/core/Object.h"
#include "engine/ui/Animator.h"

namespace ZelkorGames::ViewSystem {

class ViewElement;

class ViewStateBehaviour : public engine::ui::IStateMachineBehaviour {
public:
    // Weak entries: an element destroyed by a scene reload is never reached through here.
    static inline std::map<int, engine::Ref<ViewElement>> veDict;
    void OnStateEnter(engine::ui::Animator& animator, const engine::ui::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace ZelkorGames::ViewSystem
