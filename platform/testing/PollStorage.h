#pragma once
// Drives a store's Poll like the frame loop until a request is done (or a real-time limit passes).
#include <chrono>
#include <thread>

#include "platform/cloud/CloudStorage.h"

namespace platform::testing {

inline void PollUntilDone(cloud::CloudStorage& storage, const engine::WebRequest& request, float frameDelta = 0.f) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < limit) {
        storage.Poll(frameDelta);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace platform::testing
