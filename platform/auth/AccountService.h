#pragma once
// Stand-in for the account service behind the cloud save: accounts with their linked provider identities
// (kept in an accounts file that plays the server's part), and the signed-in account of this device (a
// session file in the data folder holding the account's id and nothing secret). Sign-in takes a provider
// token that the TokenIssuer really issued; a provider identity belongs to at most one account. Every
// operation answers on the worker thread.
// A sign-in also issues a session token, the credential that the account's requests to the cloud store
// carry: the device keeps it in a file of its own beside the session file (readable by the owner only), the
// accounts file only its SHA-256, and it never reaches the log.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/auth/IdentityProvider.h"
#include "platform/auth/WorkerQueue.h"

namespace platform::auth {

struct ProviderEntry {
    std::string providerId;
    std::string subject;
    bool operator==(const ProviderEntry&) const = default;
};

struct AccountUser {
    std::string uid;
    std::string displayName;
    std::vector<ProviderEntry> providers;
    bool operator==(const AccountUser&) const = default;
};

enum class AuthOutcome { Success, Cancelled, Failed };

struct AuthAnswer {
    AuthOutcome outcome = AuthOutcome::Failed;
    std::string error;
    std::optional<AccountUser> user;
};

// A provider's token on its way to the service; never logged, never stored.
struct Credential {
    std::string providerId;
    std::string token;
};

class AccountService {
public:
    using Done = std::function<void(AuthAnswer)>;

    static constexpr const char* kCredentialInvalid = "The supplied credential is malformed or has expired.";
    static constexpr const char* kCredentialInUse = "This credential is already associated with a different user account.";
    static constexpr const char* kProviderAlreadyLinked = "The user already has an account of this provider linked.";
    static constexpr const char* kNoUser = "No user is signed in.";

    AccountService(std::filesystem::path accountsFile, std::filesystem::path sessionFile,
                   std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<WorkerQueue> worker);
    // Waits for the answers still on their way, which refer to this service.
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    std::optional<AccountUser> CurrentUser() const;
    // Runs on the worker after each change of the signed-in account.
    void SetStateChanged(std::function<void()> listener);

    void SignInWithCredential(Credential credential, Done done);
    // Adds the credential's identity to the signed-in account.
    void LinkWithCredential(Credential credential, Done done);
    // The provider's own sign-in run by the service; while an account is signed in it links to that account.
    void SignInWithProvider(IdentityProvider& provider, Done done);
    void SignOut();

    // The session token of the signed-in account when that is `uid`; none otherwise.
    std::optional<std::string> IdTokenFor(const std::string& uid) const;
    // The server's side: the account whose session a token is, if any.
    std::optional<std::string> VerifyIdToken(const std::string& token) const;
    // Sessions an account keeps at most (one per device); the oldest goes first.
    static constexpr std::size_t kMaxSessions = 8;

    // The account that holds the provider identity, if any (tests and tools).
    std::optional<AccountUser> FindAccount(const std::string& providerId, const std::string& subject) const;

private:
    AuthAnswer SignInNow(const Credential& credential);
    AuthAnswer LinkNow(const Credential& credential);
    void Load();
    bool SaveAccounts() const;
    void SaveSession() const;
    // Issues a session token for the current account (mutex held); false when it could not be stored.
    bool StartSessionLocked();
    std::filesystem::path TokenFile() const;
    void NotifyChanged();
    AccountUser* FindByIdentity(const std::string& providerId, const std::string& subject);
    AccountUser* FindByUid(const std::string& uid);

    std::filesystem::path accountsFile_;
    std::filesystem::path sessionFile_;
    std::shared_ptr<TokenIssuer> issuer_;
    std::shared_ptr<WorkerQueue> worker_;
    mutable std::mutex mutex_;
    std::vector<AccountUser> accounts_;
    std::optional<std::string> currentUid_;
    std::optional<std::string> sessionToken_;
    // SHA-256 (hex) of each account's live session tokens, by uid.
    std::map<std::string, std::vector<std::string>> sessions_;
    std::function<void()> stateChanged_;
};

}  // namespace platform::auth
