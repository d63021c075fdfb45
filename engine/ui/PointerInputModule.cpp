#include "engine/ui/PointerInputModule.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void PointerInputModule::Update() {
    EventSystem* events = GetComponent<EventSystem>();
    if (!events) events = EventSystem::current();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            presses_[t.fingerId] = {t.position, Time::unscaledTime()};
            continue;
        }
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;
        const Press p = it->second;
        presses_.erase(it);
        const Vector2 d = t.position - p.start;
        const bool tap = t.phase == TouchPhase::Ended && d.x * d.x + d.y * d.y <= tapSlop * tapSlop &&
                         Time::unscaledTime() - p.time <= tapTime;
        if (tap && events) events->Tap(t.position);
    }
}

}  // namespace engine::ui
