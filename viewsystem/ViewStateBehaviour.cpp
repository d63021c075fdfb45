#include "viewsystem/ViewStateBehaviour.h"

#include "viewsystem/ViewElement.h"

namespace ZelkorGames::ViewSystem {

void ViewStateBehaviour::OnStateEnter(engine::ui::Animator& animator, const engine::ui::AnimatorStateInfo& stateInfo, int) {
    if (animator.IsInTransition(0) || !stateInfo.IsName("Disable")) return;
    int id = animator.gameObject()->GetInstanceID();
    auto it = veDict.find(id);
    if (it != veDict.end() && it->second) return;
    veDict[id] = engine::Ref<ViewElement>(animator.gameObject()->GetComponentInParent<ViewElement>());
}

}  // namespace ZelkorGames::ViewSystem
