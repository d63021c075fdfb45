/*
 * Drives coroutine routines one step at a time. AddRoutine takes the first step itself and stores
 * only a routine that has more to do; Step then advances the stored ones, and Flush clears out
 * what ended or was removed. The running count, shared by all runners, guards the list: while it
 * is above zero nothing is erased, since a routine may add or remove others from inside its own
 * step.
 */
#include "viewsystem/MicroRoutineRunner.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace ZelkorGames::ViewSystem {

MicroRoutineRunner::Handle MicroRoutineRunner::AddRoutine(engine::Routine routine) {
    auto record = std::make_shared<MicroRoutine>(std::move(routine));
    bool goesOn = false;
    ++running_;
    try {
        engine::StepScope scope(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        goesOn = record->ie.MoveNext();
    } catch (...) {
        // The count is restored before the rethrow, so the caller gets a first-step error
        // directly; errors in later steps go to the callback instead.
        --running_;
        if (running_ == 0) Flush();
        throw;
    }
    --running_;
    if (running_ == 0) Flush();
    if (!goesOn || record->removed) return nullptr;
    routines.push_back(record);
    return record;
}

void MicroRoutineRunner::RemoveRoutine(const Handle& record) {
    if (!record) return;
    record->removed = true;
    if (running_ > 0) {
        // Erasing now would shift the entries under the index that Step is walking, so the erase
        // waits for Flush.
        removeQueue.push_back(record);
        return;
    }
    std::erase(routines, record);
}

void MicroRoutineRunner::Step() {
    ++running_;
    engine::StepScope scope(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    // The length is read again at every index: a routine added during the pass steps in it too.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        // This copy keeps the record alive during its step, and the slot is written by index
        // because an added routine may reallocate the vector.
        Handle r = routines[i];
        if (!r || r->removed || !r->ie.Valid()) {
            routines[i] = nullptr;
            continue;
        }
        try {
            if (!r->ie.MoveNext()) routines[i] = nullptr;
        } catch (...) {
            routines[i] = nullptr;
            try {
                if (unhandledExceptionCallback) unhandledExceptionCallback(std::current_exception());
            } catch (...) {
                // An error of the callback itself is dropped.
            }
        }
    }
    --running_;
    if (running_ == 0) Flush();
}

void MicroRoutineRunner::Flush() {
    while (!removeQueue.empty()) {
        Handle r = removeQueue.front();
        removeQueue.pop_front();
        std::erase(routines, r);
    }
    std::erase(routines, nullptr);
}

std::size_t MicroRoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(routines.begin(), routines.end(), [](const Handle& h) { return h && !h->removed; }));
}

}  // namespace ZelkorGames::ViewSystem
