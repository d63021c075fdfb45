#pragma once
// Cached wait objects, so a wait of a given length is built once and reused by every step sequence.
#include <map>
#include <memory>

#include "engine/core/Await.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ZelkorGames {

class Yielders {
public:
    static inline bool Enabled = true;
    static int InternalCounter() { return _internalCounter; }

    // The `realtime` flag is accepted and has no effect: the wait is always scaled.
    static std::shared_ptr<engine::WaitForSeconds> GetWaitForSeconds(float seconds, bool realtime = false);
    // Never cached.
    static std::shared_ptr<engine::WaitForSecondsRealtime> GetWaitForSecondsRealtime(float seconds);
    static std::shared_ptr<engine::EndOfFrame> EndOfFrame();
    static std::shared_ptr<engine::WaitForFixedUpdate> FixedUpdate();
    static void ClearWaitForSeconds() { _waitForSecondsYielders.clear(); }
    static void ClearWaitForSecondsRealtime() { _waitForSecondsRealtimeYielders.clear(); }

private:
    // Keys within 0.00001 s of each other are one key.
    template <class W>
    static std::shared_ptr<W>* FindNear(std::map<float, std::shared_ptr<W>>& map, float seconds) {
        constexpr float tolerance = 0.00001f;
        auto it = map.lower_bound(seconds - tolerance);
        if (it != map.end() && it->first - seconds <= tolerance) return &it->second;
        return nullptr;
    }
    static inline int _internalCounter = 0;
    static inline std::shared_ptr<engine::EndOfFrame> _endOfFrame = std::make_shared<engine::EndOfFrame>();
    static inline std::shared_ptr<engine::WaitForFixedUpdate> _fixedUpdate = std::make_shared<engine::WaitForFixedUpdate>();
    static inline std::map<float, std::shared_ptr<engine::WaitForSecondsRealtime>> _waitForSecondsRealtimeYielders;
    static inline std::map<float, std::shared_ptr<engine::WaitForSeconds>> _waitForSecondsYielders;
};

// A custom wait around an engine wait, for code that can only poll custom waits: an inner step sequence on
// the host waits on the engine wait; this one keeps waiting until that finishes.
class WaitForStandardYieldInstruction : public engine::IWait {
public:
    template <class W>
    explicit WaitForStandardYieldInstruction(W yieldInstruction)
        : WaitForStandardYieldInstruction(DefaultHost(), std::move(yieldInstruction)) {}

    template <class W>
    WaitForStandardYieldInstruction(engine::Component* host, W yieldInstruction) {
        if (!host) {
            engine::Log::Error("WaitForStandardYieldInstruction has no host to run on");
            return;
        }
        sequence_ = host->StartRoutine(Inner(running_, std::move(yieldInstruction)));
    }
    bool KeepWaiting() override { return *running_; }
    bool isRunning() const { return *running_; }
    const std::shared_ptr<engine::RoutineHandle>& Sequence() const { return sequence_; }

private:
    template <class W>
    static engine::Routine Inner(std::shared_ptr<bool> running, W wait) {
        *running = true;
        co_await std::move(wait);
        *running = false;
    }
    static engine::Component* DefaultHost();

    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
    std::shared_ptr<engine::RoutineHandle> sequence_;
};

}  // namespace ZelkorGames
