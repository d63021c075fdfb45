/*
 * Answers sign-ins from a settable script and hands out one-time tokens for them. SignIn records
 * the request at once; a worker job then copies the script, asks the shared TokenIssuer for a
 * token where the outcome calls for one, and calls back. Redeem later trades that token for the
 * identity. Provider and issuer each guard their state with their own mutex, and callbacks run
 * with neither held.
 */
#include "platform/auth/IdentityProvider.h"

#include <random>

namespace platform::auth {

namespace {
// The array holds 62 characters plus the terminating zero, so sizeof is 63 and the highest index
// drawn is 61, the '9'. Each thread has its own generator, so drawing needs no lock.
std::string RandomText(std::size_t length) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string out(length, ' ');
    for (char& c : out) c = kChars[pick(rng)];
    return out;
}
}  // namespace

std::string TokenIssuer::Issue(Identity identity) {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // Tokens that nobody redeemed are dropped here, so they do not pile up in the map.
    std::erase_if(issued_, [now](const auto& entry) { return entry.second.expires <= now; });
    std::string token = RandomText(48);
    issued_[token] = Issued{std::move(identity), now + kLifetime};
    return token;
}

std::optional<TokenIssuer::Identity> TokenIssuer::Redeem(const std::string& providerId, const std::string& token) {
    std::lock_guard lock(mutex_);
    auto it = issued_.find(token);
    if (it == issued_.end()) return std::nullopt;
    Issued issued = std::move(it->second);
    // Erased before the checks below, so a token offered under the wrong provider id is used up as
    // well. Expiry is tested again because the sweep runs only in Issue.
    issued_.erase(it);
    if (issued.expires <= std::chrono::steady_clock::now() || issued.identity.providerId != providerId) return std::nullopt;
    return issued.identity;
}

IdentityProvider::IdentityProvider(std::string providerId, std::shared_ptr<TokenIssuer> issuer,
                                   std::shared_ptr<WorkerQueue> worker)
    : providerId_(std::move(providerId)), issuer_(std::move(issuer)), worker_(std::move(worker)) {}

void IdentityProvider::SetScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

bool IdentityProvider::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void IdentityProvider::Init(std::function<void(bool)> done) {
    worker_->Post([this, done = std::move(done)] {
        bool ok;
        {
            std::lock_guard lock(mutex_);
            // Once true it stays true: a later Init with initSucceeds false still reports success.
            initialized_ = initialized_ || initSucceeds;
            ok = initialized_;
        }
        if (done) done(ok);
    });
}

void IdentityProvider::ActivateApp() {
    std::lock_guard lock(mutex_);
    ++activations_;
}

bool IdentityProvider::HasConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_.has_value();
}

void IdentityProvider::SetConfiguration(Configuration configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = std::move(configuration);
}

void IdentityProvider::SignIn(std::vector<std::string> permissions, std::function<void(IdentityAnswer)> done) {
    {
        std::lock_guard lock(mutex_);
        // Counted before the job is posted, so the getters show the request as soon as SignIn
        // returns.
        ++signInRequests_;
        lastPermissions_ = std::move(permissions);
    }
    worker_->Post([this, done = std::move(done)] {
        Script script;
        {
            std::lock_guard lock(mutex_);
            // Read when the job runs, so a SetScript made while the job waits still changes this
            // answer. The copy lets Issue and done run without the lock.
            script = script_;
        }
        IdentityAnswer answer;
        answer.outcome = script.outcome;
        if (script.outcome == IdentityOutcome::Token) {
            const std::string subject = script.subject.empty() ? "player-" + providerId_ : script.subject;
            answer.token = issuer_->Issue({providerId_, subject, script.displayName});
        } else if (script.outcome == IdentityOutcome::Failed) {
            answer.error = script.error;
        }
        if (done) done(std::move(answer));
    });
}

int IdentityProvider::signInRequests() const {
    std::lock_guard lock(mutex_);
    return signInRequests_;
}

int IdentityProvider::activations() const {
    std::lock_guard lock(mutex_);
    return activations_;
}

std::vector<std::string> IdentityProvider::lastPermissions() const {
    std::lock_guard lock(mutex_);
    return lastPermissions_;
}

std::optional<IdentityProvider::Configuration> IdentityProvider::configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

}  // namespace platform::auth
