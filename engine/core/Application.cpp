/*
 * Holds the focus and pause switches, whose events fire only when the value really changes.
 */
#include "engine/core/Application.h"

#include "engine/core/Paths.h"

namespace engine {
std::string Application::persistentDataPath() { return Paths::DataDir(); }

Event<bool>& Application::OnFocusChanged() {
    static Event<bool> event;
    return event;
}

Event<bool>& Application::OnPauseChanged() {
    static Event<bool> event;
    return event;
}

void Application::SetFocused(bool focused) {
    if (focused == focused_) return;
    // Stored before the event is raised, so a handler that asks isFocused() gets the new value.
    focused_ = focused;
    OnFocusChanged().Invoke(focused);
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    OnPauseChanged().Invoke(paused);
}
}  // namespace engine
