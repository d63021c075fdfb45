/*
 * Keeps one shared list of live marks, which join on Awake and leave on OnDestroy, so a single
 * static Refresh can re-evaluate each mark's condition.
 */
#include "ui/common/UI_Notify.h"

#include <vector>

namespace {
std::vector<engine::Ref<UI_Notify>>& Marks() {
    static std::vector<engine::Ref<UI_Notify>> marks;
    return marks;
}
}  // namespace

void UI_Notify::Awake() {
    Marks().emplace_back(this);
    RefreshMark();
}

void UI_Notify::OnDestroy() {
    std::erase_if(Marks(), [this](const engine::Ref<UI_Notify>& m) { return m.raw() == this; });
}

void UI_Notify::Refresh() {
    auto& marks = Marks();
    std::erase_if(marks, [](const engine::Ref<UI_Notify>& m) { return !m; });
    auto live = marks;  // a refresh may create or destroy marks
    for (auto& m : live)
        if (m) m->RefreshMark();
}

void UI_Notify::RefreshMark() {
    engine::GameObject* target = dot ? dot : gameObject();
    // A mark without a condition counts as false and is hidden.
    if (target) target->SetActive(condition && condition());
}
