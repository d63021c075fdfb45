#pragma once
// Stand-in for push messaging and for the messaging app's check of its dependencies. The registration
// token is scripted (given at construction or set later); a token listener hears the current token as soon
// as it subscribes, and every listener hears a new one. Messages arrive only when delivered (tests, tools).
// Everything runs on the main thread.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace platform {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class PushMessaging {
public:
    explicit PushMessaging(std::string token = "") : token_(std::move(token)) {}

    // The check-and-fix of the dependencies; answers with the scripted status.
    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() const;
    DependencyStatus dependencyStatus = DependencyStatus::Available;

    engine::Connection SubscribeTokenReceived(std::function<void(const std::string& token)> handler);
    engine::Connection SubscribeMessageReceived(std::function<void(const std::string& from)> handler);

    // A new token; an empty one is kept but not announced.
    void SetToken(std::string token);
    const std::string& Token() const { return token_; }
    void DeliverMessage(const std::string& from);

    // A token of 32 random hexadecimal digits, as a fresh install gets.
    static std::string GenerateToken();

private:
    std::string token_;
    engine::Event<const std::string&> tokenReceived_;
    engine::Event<const std::string&> messageReceived_;
};

}  // namespace platform
