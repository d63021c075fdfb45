/*
 * Passes scripted tokens and messages on to subscribed handlers. The latest token is stored, so a
 * handler that subscribes afterwards still gets it at once, while a message goes straight to its
 * event and isn't kept here. The dependency check answers with whatever the public status field
 * holds at the time of the call.
 */
#include "platform/push/PushMessaging.h"

#include <random>

namespace platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

engine::Task<DependencyStatus> PushMessaging::CheckAndFixDependenciesAsync() const {
    return engine::Task<DependencyStatus>::FromResult(dependencyStatus);
}

engine::Connection PushMessaging::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
    // This call has to precede the move below, which may leave the handler empty. The handler
    // isn't connected yet while it runs here.
    if (!token_.empty() && handler) handler(token_);
    return tokenReceived_.Connect(std::move(handler));
}

engine::Connection PushMessaging::SubscribeMessageReceived(std::function<void(const std::string&)> handler) {
    return messageReceived_.Connect(std::move(handler));
}

void PushMessaging::SetToken(std::string token) {
    token_ = std::move(token);
    if (!token_.empty()) tokenReceived_.Invoke(token_);
}

void PushMessaging::DeliverMessage(const std::string& from) { messageReceived_.Invoke(from); }

std::string PushMessaging::GenerateToken() {
    static const char* digits = "0123456789abcdef";
    std::random_device device;
    std::string out;
    // A draw of 43 gives 43 % 16 = 11, the digit b.
    for (int i = 0; i < 32; ++i) out += digits[device() % 16];
    return out;
}

}  // namespace platform
