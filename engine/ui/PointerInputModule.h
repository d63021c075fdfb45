#pragma once
// Turns the input's touches (and the mouse, which shows as a touch) into pointer events of the UI through the
// event system on the same object (or the current one):
//   down      -> potential-drag init on the drag handler above the hit, pointer down on the down handler;
//   move      -> past `dragThreshold` with a drag handler: pointer up on the pressed object, begin drag, drag;
//                after that, drag with every move; enter/exit follow the topmost object under the finger;
//   up        -> pointer up, then a click when no drag started, the touch stayed within `tapSlop`, lasted at
//                most `tapTime` (or ended in the frame after it began: on a slow machine one frame may take
//                longer than a whole tap) and ends over the same click handler; end drag if dragging.
// While the event system's input is off nothing is sent and every held press is dropped (pointer up and end
// drag go out once), so a touch that was held across the switch never clicks. Headless runs feed touches
// through engine::Input (scripted sources included); nothing here reads a window.
#include <map>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class PointerInputModule : public Cloneable<PointerInputModule> {
public:
    // How far (screen pixels) and how long (seconds of real time) a touch may travel and last to be a tap.
    float tapSlop = 24.f;
    float tapTime = 0.6f;
    // How far (screen pixels) a touch must travel before its drag starts.
    float dragThreshold = 10.f;

    void Update() override;
    void OnDisable() override;

    // Touches this module is following (tests).
    std::size_t heldCount() const { return presses_.size(); }

private:
    struct Press {
        PointerEventData data;
        double time = 0.0;
        std::int64_t frame = 0;
        Ref<GameObject> enter;  // the object the finger is over (enter/exit)
        Ref<GameObject> clickTarget;
        Ref<GameObject> downTarget;
        bool eligibleForClick = true;
        unsigned offCount = 0;  // the event system's switch-off count when it went down
    };
    EventSystem* Events() const;
    void Began(EventSystem& events, const Touch& t);
    void Moved(EventSystem& events, Press& p, const Touch& t);
    void Ended(EventSystem& events, Press& p, const Touch& t, bool canceled);
    // Ends a press without a click (input switched off, the module going away).
    void Drop(Press& p);
    std::map<int, Press> presses_;
};

}  // namespace engine::ui
