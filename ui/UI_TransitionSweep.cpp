/*
 * Follows the animator after each frame's updates and derives the band's place and opacity
 * directly from the state's normalized time, so no progress of its own is stored.
 */
#include "ui/UI_TransitionSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void UI_TransitionSweep::Awake() {
    if (!animator) animator = engine::Ref<engine::ui::Animator>(GetComponent<engine::ui::Animator>());
    if (!band)
        if (engine::Transform* t = transform()->Find("Band")) band = engine::Ref<engine::ui::Image>(t->gameObject()->GetComponent<engine::ui::Image>());
    if (band) band->SetEnabled(false);
}

void UI_TransitionSweep::LateUpdate() {
    engine::ui::Image* image = band.get();
    if (!image || !animator) return;
    const engine::ui::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const bool playing = state.IsName("Transition") && state.normalizedTime < 1.f;
    if (image->enabled() != playing) image->SetEnabled(playing);
    if (!playing) return;
    const float u = std::clamp(state.normalizedTime, 0.f, 1.f);
    // Out-cubic up the screen, from below its bottom edge to past its top, fading over the last half.
    const float k = 1.f - (1.f - u) * (1.f - u) * (1.f - u);
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(image->transform())) {
        // Anchors are fractions of the parent's height. At u = 0 the band spans -0.45 to 0, at u =
        // 0.5 (k = 0.875) 0.8625 to 1.3125, and at u = 1 1.05 to 1.5. Opacity at u = 0.75 is 0.5.
        rt->SetAnchorMin({0.f, -0.45f + 1.5f * k});
        rt->SetAnchorMax({1.f, 0.f + 1.5f * k});
    }
    engine::Color c = image->color();
    c.a = u < 0.5f ? 1.f : std::max(0.f, 1.f - (u - 0.5f) * 2.f);
    image->SetColor(c);
}
