#pragma once
// Stand-ins for the identity providers (Apple, Google, Facebook): each answers a sign-in as scripted, with a
// token, a cancel or an error, on a worker thread. Tokens come from a TokenIssuer that the account service
// also holds, so the service accepts only tokens a provider really issued, each once.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/auth/WorkerQueue.h"

namespace platform::auth {

inline constexpr const char* kAppleProviderId = "apple.com";
inline constexpr const char* kGoogleProviderId = "google.com";
inline constexpr const char* kFacebookProviderId = "facebook.com";

class TokenIssuer {
public:
    struct Identity {
        std::string providerId;
        std::string subject;  // the player's id at the provider
        std::string displayName;
    };
    static constexpr std::chrono::seconds kLifetime{600};

    // An opaque random token for the identity.
    std::string Issue(Identity identity);
    // The identity of a token issued by that provider and not redeemed or expired yet; the token is used up.
    std::optional<Identity> Redeem(const std::string& providerId, const std::string& token);

private:
    struct Issued {
        Identity identity;
        std::chrono::steady_clock::time_point expires;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Issued> issued_;
};

enum class IdentityOutcome { Token, Cancelled, Failed };

struct IdentityAnswer {
    IdentityOutcome outcome = IdentityOutcome::Failed;
    std::string token;  // with Token
    std::string error;  // with Failed
};

class IdentityProvider {
public:
    // What the next sign-ins answer.
    struct Script {
        IdentityOutcome outcome = IdentityOutcome::Token;
        std::string subject;      // empty: "player-" + provider id
        std::string displayName = "Player";
        std::string error = "The sign-in service cannot be reached";

        static Script Token(std::string subject = "") {
            Script s;
            s.subject = std::move(subject);
            return s;
        }
        static Script Cancel() {
            Script s;
            s.outcome = IdentityOutcome::Cancelled;
            return s;
        }
        static Script Fail(std::string error) {
            Script s;
            s.outcome = IdentityOutcome::Failed;
            s.error = std::move(error);
            return s;
        }
    };
    // Google's sign-in options, set once before the first sign-in.
    struct Configuration {
        bool requestEmail = false;
        bool requestIdToken = false;
        std::string webClientId;
    };

    IdentityProvider(std::string providerId, std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<WorkerQueue> worker);
    ~IdentityProvider() { worker_->WaitIdle(); }
    IdentityProvider(const IdentityProvider&) = delete;
    IdentityProvider& operator=(const IdentityProvider&) = delete;

    const std::string& providerId() const { return providerId_; }
    void SetScript(Script script);

    // The provider's own start-up (Facebook): done(true) unless scripted to fail, on the worker.
    bool IsInitialized() const;
    void Init(std::function<void(bool)> done);
    void ActivateApp();
    std::atomic<bool> initSucceeds{true};

    bool HasConfiguration() const;
    void SetConfiguration(Configuration configuration);

    // Asks the player to sign in, with the read permissions asked for; answers on the worker.
    void SignIn(std::vector<std::string> permissions, std::function<void(IdentityAnswer)> done);

    // What was asked.
    int signInRequests() const;
    int activations() const;
    std::vector<std::string> lastPermissions() const;
    std::optional<Configuration> configuration() const;

private:
    std::string providerId_;
    std::shared_ptr<TokenIssuer> issuer_;
    std::shared_ptr<WorkerQueue> worker_;
    mutable std::mutex mutex_;
    Script script_;
    bool initialized_ = false;
    std::optional<Configuration> configuration_;
    int signInRequests_ = 0;
    int activations_ = 0;
    std::vector<std::string> lastPermissions_;
};

}  // namespace platform::auth
