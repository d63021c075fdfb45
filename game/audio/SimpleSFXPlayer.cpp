/*
 * Turns UI events into clips for OnPlaySfx. An event runs Choose, which picks a module by timing
 * and calls Play; Play hands the clip on only while the control is interactable and playOnAwake is
 * set. Interactability combines the component's own flag, the Selectable cached in Start and the
 * group permission last worked out by OnCanvasGroupChanged.
 */
#include "game/audio/SimpleSFXPlayer.h"

bool SimpleSFXPlayer::IsInteractable() const {
    return m_GroupsAllowInteraction && m_Interactable && (!m_SelectableCache || m_SelectableCache->interactable());
}

void SimpleSFXPlayer::AddPressSound(engine::GameObject& root, const Clip& clip) {
    if (!clip) return;
    auto add = [&clip](engine::GameObject& go) {
        // A control with its own player keeps its modules, and a repeated call adds no second
        // press sound.
        if (go.GetComponent<SimpleSFXPlayer>()) return;
        go.AddComponent<SimpleSFXPlayer>()->playerModules = {{PlayTiming::OnClickDown, clip}};
    };
    for (auto* button : root.GetComponentsInChildren<engine::ui::Button>(true)) add(*button->gameObject());
    for (auto* toggle : root.GetComponentsInChildren<engine::ui::Toggle>(true)) add(*toggle->gameObject());
}

void SimpleSFXPlayer::Start() {
    // Set in Start, which comes after the first OnEnable, so the first showing is silent and later
    // ones sound.
    playOnAwake = true;
    m_SelectableCache = GetComponent<engine::ui::Selectable>();
}

void SimpleSFXPlayer::OnEnable() {
    // The toolkit tells no component when a group above it changes, so the permission is taken afresh here.
    OnCanvasGroupChanged();
    Choose(PlayTiming::WhenShown);
}

void SimpleSFXPlayer::OnDisable() { Choose(PlayTiming::WhenHidden); }

void SimpleSFXPlayer::Choose(PlayTiming timing) {
    // An event without a module also drops a choice still pending from an earlier one.
    _currentPlayerModule = nullptr;
    for (const auto& m : playerModules) {
        if (m.playTiming == timing) {
            // Points into playerModules, so changing that vector while a choice is pending leaves
            // the pointer dangling.
            _currentPlayerModule = &m;
            break;
        }
    }
    Play();
}

void SimpleSFXPlayer::Play() {
    if (!IsInteractable()) return;  // the chosen module waits for the next event
    if (!_currentPlayerModule || !playOnAwake) return;
    if (OnPlaySfx) OnPlaySfx(_currentPlayerModule->clip);
    _currentPlayerModule = nullptr;
}

void SimpleSFXPlayer::OnCanvasGroupChanged() {
    bool allow = true;
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        m_CanvasGroupCache = t->gameObject()->GetComponents<engine::ui::CanvasGroup>();
        bool stop = false;
        // All groups on one object are read before the climb stops, so a blocking group counts
        // even beside one that ignores its parents.
        for (auto* g : m_CanvasGroupCache) {
            if (!g->interactable) {
                allow = false;
                stop = true;
            }
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    m_GroupsAllowInteraction = allow;
}
