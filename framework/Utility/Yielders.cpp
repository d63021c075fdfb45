/*
 * Hands out wait objects: shared ones while Enabled is true, a new one for each call otherwise.
 * Real-time waits are built anew in both cases and leave the request counter alone.
 */
#include "framework/Utility/Yielders.h"

#include "framework/Utility/CoroutineManager.h"

namespace ZelkorGames {

std::shared_ptr<engine::WaitForSeconds> Yielders::GetWaitForSeconds(float seconds, bool /*realtime*/) {
    // Counts requests, not objects built, so cache hits and calls with caching off are included.
    ++_internalCounter;
    if (!Enabled) return std::make_shared<engine::WaitForSeconds>(engine::WaitForSeconds{seconds});
    // The match is by tolerance, so the returned wait may have been built for a length up to about
    // 0.00001 s away from the one asked for.
    if (auto* found = FindNear(_waitForSecondsYielders, seconds)) return *found;
    auto made = std::make_shared<engine::WaitForSeconds>(engine::WaitForSeconds{seconds});
    _waitForSecondsYielders.emplace(seconds, made);
    return made;
}

std::shared_ptr<engine::WaitForSecondsRealtime> Yielders::GetWaitForSecondsRealtime(float seconds) {
    return std::make_shared<engine::WaitForSecondsRealtime>(engine::WaitForSecondsRealtime{seconds});
}

std::shared_ptr<engine::EndOfFrame> Yielders::EndOfFrame() {
    ++_internalCounter;
    return Enabled ? _endOfFrame : std::make_shared<engine::EndOfFrame>();
}

std::shared_ptr<engine::WaitForFixedUpdate> Yielders::FixedUpdate() {
    ++_internalCounter;
    return Enabled ? _fixedUpdate : std::make_shared<engine::WaitForFixedUpdate>();
}

engine::Component* WaitForStandardYieldInstruction::DefaultHost() { return CoroutineManager::Instance(); }

}  // namespace ZelkorGames
