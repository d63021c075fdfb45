/*
 * Keeps accounts and their linked identities in one JSON file and this device's signed-in account
 * in another, with its session token beside it. Sign-in, link and sign-out run as worker jobs,
 * while SignInWithProvider works inside the provider's callback; the getters run on the caller's
 * thread. mutex_ guards the state they share. A sign-in redeems the credential, finds or creates
 * the account, issues a token through StartSessionLocked and writes the files. The listener and
 * the caller's callback run after the lock is released, so both may call back into the service.
 */
#include "platform/auth/AccountService.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Log.h"

namespace platform::auth {

namespace {

constexpr const char* kTag = "[Accounts] ";

// sizeof counts the terminator: 63 for 62 characters, and the distribution includes its upper
// bound, so minus 2 gives the last index, 61. The generator is per thread and needs no lock.
std::string NewUid() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string out(28, ' ');
    for (char& c : out) c = kChars[pick(rng)];
    return out;
}

// A missing file is normal and stays silent; a damaged one is logged. Both give nullopt. Only
// objects pass, because value() in the callers throws on other JSON types.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(std::string(kTag) + "Unreadable file ignored: " + file.filename().string());
        return std::nullopt;
    }
    return doc;
}

// Written beside the target and renamed into place, so a crash leaves the old file or the new one.
bool WriteJson(const std::filesystem::path& file, const nlohmann::json& doc) {
    std::error_code ec;
    // The error is not looked at here: without the directory the stream fails to open and the
    // flush check below reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const auto temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The replace handler swaps invalid UTF-8, say in a display name, for a substitute
        // character; the default would throw.
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!out.flush()) {
            engine::Log::Error(std::string(kTag) + "Cannot write " + file.filename().string());
            return false;
        }
    }
    // The stream's block has ended, so the temp file is complete and closed before it takes the
    // target's name.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        engine::Log::Error(std::string(kTag) + "Cannot write " + file.filename().string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// 256 random bits from the system's secure source, as URL-safe base64 without padding.
std::string NewSessionToken() {
    unsigned char bytes[32];
    // No fallback to a weaker generator: the throw travels up to Answering, which turns it into a
    // failed answer, or to Load, which logs it.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("No secure random source");
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        // Bits already used drift upwards and off the top; the mask with 63 keeps them out of the
        // output. A first byte of 0xFF gives index 63, '_', and leaves 2 bits for the next round.
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kChars[(buffer >> bits) & 63];
        }
    }
    // 32 bytes are 256 bits: 42 characters take 252, and the last 4 bits, shifted left by 2, make
    // the 43rd.
    if (bits > 0) out += kChars[(buffer << (6 - bits)) & 63];
    return out;
}

// Equal tokens give equal text, which is how Load and VerifyIdToken recognise a session. Each byte
// becomes two lower-case digits, high half first: 0xA5 gives "a5", and the 32-byte digest 64
// characters.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("Cannot hash a session token");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// A secret file: readable and writable by its owner only from before the secret is in it.
bool WriteSecret(const std::filesystem::path& file, const std::string& secret) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const auto temp = file.string() + ".tmp";
    // A temp file left by an interrupted run goes first, so the permissions below apply to a newly
    // made file.
    std::filesystem::remove(temp, ec);
    { std::ofstream touch(temp, std::ios::binary | std::ios::trunc); }
    std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    // When the permissions could not be set, the secret is not written at all. Reopening with
    // trunc keeps the mode of the existing file, and the rename carries it to the target.
    bool ok = !ec;
    if (ok) {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << secret;
        ok = static_cast<bool>(out.flush());
    }
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        engine::Log::Error(std::string(kTag) + "Cannot write " + file.filename().string());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Every request gets its answer, even when the work behind it throws.
template <class Work>
AuthAnswer Answering(Work work) {
    try {
        return work();
    } catch (const std::exception& e) {
        // The text of the exception becomes the answer's error. By then the lock_guard inside the
        // work has let go of mutex_, so later requests can go on.
        return {AuthOutcome::Failed, e.what(), std::nullopt};
    }
}

}  // namespace

AccountService::AccountService(std::filesystem::path accountsFile, std::filesystem::path sessionFile,
                               std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<WorkerQueue> worker)
    : accountsFile_(std::move(accountsFile)),
      sessionFile_(std::move(sessionFile)),
      issuer_(std::move(issuer)),
      worker_(std::move(worker)) {
    // May write as well as read: a stored session without a usable token is given a new one.
    Load();
}

AccountService::~AccountService() { worker_->WaitIdle(); }

// Accounts are read before the session, because a session counts only when its uid belongs to a
// loaded account.
void AccountService::Load() {
    std::lock_guard lock(mutex_);
    accounts_.clear();
    if (auto doc = ReadJson(accountsFile_)) {
        try {
            // Absent optional keys fall back to defaults; a missing uid, providerId or subject, or
            // a value of the wrong type, throws into the catch below.
            for (const auto& a : doc->value("accounts", nlohmann::json::array())) {
                AccountUser user{a.at("uid").get<std::string>(), a.value("displayName", ""), {}};
                for (const auto& p : a.value("providers", nlohmann::json::array()))
                    user.providers.push_back({p.at("providerId").get<std::string>(), p.at("subject").get<std::string>()});
                for (const auto& h : a.value("sessions", nlohmann::json::array()))
                    sessions_[user.uid].push_back(h.get<std::string>());
                accounts_.push_back(std::move(user));
            }
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error(std::string(kTag) + "Accounts file damaged: " + e.what());
            // One bad entry drops the whole list, so no half-read set of accounts or sessions
            // stays in memory.
            accounts_.clear();
            sessions_.clear();
        }
    }
    currentUid_.reset();
    sessionToken_.reset();
    if (auto doc = ReadJson(sessionFile_)) {
        const auto uid = doc->value("uid", std::string());
        if (FindByUid(uid)) currentUid_ = uid;
    }
    if (!currentUid_) return;
    try {
        std::ifstream in(TokenFile(), std::ios::binary);
        std::string token((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The token file alone proves nothing: its hash must still be among the account's live
        // sessions. A token pushed out by newer sessions is replaced like a missing one.
        const auto& live = sessions_[*currentUid_];
        if (!token.empty() && std::find(live.begin(), live.end(), Sha256Hex(token)) != live.end()) {
            sessionToken_ = std::move(token);
        } else {
            // A session kept from before tokens were issued (or whose token is gone) gets one now.
            StartSessionLocked();
        }
    } catch (const std::exception& e) {
        // The account stays signed in even when no token could be issued.
        engine::Log::Error(std::string(kTag) + "No session token: " + e.what());
    }
}

// Works on a copy of the path: session.json gives session.token in the same folder.
std::filesystem::path AccountService::TokenFile() const {
    auto file = sessionFile_;
    return file.replace_extension(".token");
}

bool AccountService::StartSessionLocked() {
    if (!currentUid_) return false;
    auto& live = sessions_[*currentUid_];
    // The hash is removed from the current account's list, so a caller that switches accounts must
    // first drop the old token itself, as SignInNow does.
    if (sessionToken_) std::erase(live, Sha256Hex(*sessionToken_));
    sessionToken_ = NewSessionToken();
    live.push_back(Sha256Hex(*sessionToken_));
    // New hashes go to the back, so the front holds the oldest. With 9 entries and a limit of 8,
    // the range covers just the first.
    if (live.size() > kMaxSessions) live.erase(live.begin(), live.end() - kMaxSessions);
    // The order matters: the device gets the token only after its hash is stored, so it never
    // keeps one that the accounts file failed to take.
    if (SaveAccounts() && WriteSecret(TokenFile(), *sessionToken_)) return true;
    std::erase(live, Sha256Hex(*sessionToken_));
    sessionToken_.reset();
    return false;
}

// Writes the whole file anew from accounts_ and sessions_. The caller must hold mutex_, since
// nothing is locked here.
bool AccountService::SaveAccounts() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : accounts_) {
        nlohmann::json providers = nlohmann::json::array();
        for (const auto& p : a.providers) providers.push_back({{"providerId", p.providerId}, {"subject", p.subject}});
        nlohmann::json entry{{"uid", a.uid}, {"displayName", a.displayName}, {"providers", providers}};
        // Accounts without sessions get no key at all; Load reads that as an empty list.
        if (auto it = sessions_.find(a.uid); it != sessions_.end() && !it->second.empty()) entry["sessions"] = it->second;
        list.push_back(std::move(entry));
    }
    return WriteJson(accountsFile_, {{"accounts", list}});
}

void AccountService::SaveSession() const {
    // Which way this goes depends on currentUid_, so callers set or reset it first. Removing a
    // file that isn't there is no error.
    if (currentUid_) {
        WriteJson(sessionFile_, {{"uid", *currentUid_}});
    } else {
        std::error_code ec;
        std::filesystem::remove(sessionFile_, ec);
        std::filesystem::remove(TokenFile(), ec);
    }
}

// The pointer leads into accounts_: use it only under mutex_ and not after an account is added,
// which may move the storage.
AccountUser* AccountService::FindByIdentity(const std::string& providerId, const std::string& subject) {
    for (auto& a : accounts_)
        for (const auto& p : a.providers)
            if (p.providerId == providerId && p.subject == subject) return &a;
    return nullptr;
}

AccountUser* AccountService::FindByUid(const std::string& uid) {
    for (auto& a : accounts_)
        if (a.uid == uid) return &a;
    return nullptr;
}

std::optional<AccountUser> AccountService::CurrentUser() const {
    std::lock_guard lock(mutex_);
    if (!currentUid_) return std::nullopt;
    // Hands out a copy, which stays valid after the lock is gone.
    for (const auto& a : accounts_)
        if (a.uid == *currentUid_) return a;
    return std::nullopt;
}

std::optional<std::string> AccountService::IdTokenFor(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    // Asking by uid keeps a request begun for one account from carrying the token of another after
    // a switch.
    if (!currentUid_ || *currentUid_ != uid) return std::nullopt;
    return sessionToken_;
}

std::optional<std::string> AccountService::VerifyIdToken(const std::string& token) const {
    if (token.empty()) return std::nullopt;
    // Hashed before locking, to keep the lock short; the search then covers the sessions of all
    // accounts.
    const std::string hash = Sha256Hex(token);
    std::lock_guard lock(mutex_);
    for (const auto& [uid, live] : sessions_)
        if (std::find(live.begin(), live.end(), hash) != live.end()) return uid;
    return std::nullopt;
}

std::optional<AccountUser> AccountService::FindAccount(const std::string& providerId, const std::string& subject) const {
    std::lock_guard lock(mutex_);
    for (const auto& a : accounts_)
        for (const auto& p : a.providers)
            if (p.providerId == providerId && p.subject == subject) return a;
    return std::nullopt;
}

void AccountService::SetStateChanged(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    stateChanged_ = std::move(listener);
}

void AccountService::NotifyChanged() {
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called without it: a listener that asks for CurrentUser would
        // otherwise deadlock, as the mutex is not recursive.
        listener = stateChanged_;
    }
    if (listener) listener();
}

AuthAnswer AccountService::SignInNow(const Credential& credential) {
    // The identity comes from the issuer's answer, not from the caller, and is redeemed before the
    // lock is taken.
    const auto identity = issuer_->Redeem(credential.providerId, credential.token);
    if (!identity) return {AuthOutcome::Failed, kCredentialInvalid, std::nullopt};
    AuthAnswer answer;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        AccountUser* user = FindByIdentity(identity->providerId, identity->subject);
        if (!user) {
            accounts_.push_back({NewUid(), identity->displayName, {{identity->providerId, identity->subject}}});
            if (!SaveAccounts()) {
                // Takes the account back out, so memory doesn't hold one that the file lacks.
                accounts_.pop_back();
                return {AuthOutcome::Failed, "The account could not be stored.", std::nullopt};
            }
            // Fetched again after push_back; the lookup above had returned null.
            user = &accounts_.back();
            engine::Log::Info(std::string(kTag) + "New account " + user->uid);
        }
        const auto previous = currentUid_;
        const AccountUser signedIn = *user;
        // Every sign-in starts a new session; the one it replaces on this device ends.
        if (sessionToken_ && currentUid_) std::erase(sessions_[*currentUid_], Sha256Hex(*sessionToken_));
        // Must happen before currentUid_ changes: StartSessionLocked would look for the old hash
        // in the new account's list and leave the previous session alive.
        sessionToken_.reset();
        currentUid_ = signedIn.uid;
        if (!StartSessionLocked()) {
            // A sign-in that can't store its session leaves nobody signed in, even if an account
            // was before.
            currentUid_.reset();
            SaveSession();
            answer = {AuthOutcome::Failed, "The session could not be stored.", std::nullopt};
        } else {
            SaveSession();
            answer = {AuthOutcome::Success, "", signedIn};
        }
        // A to A is no change, though the token is new; none to A, A to B and A to none all
        // notify.
        changed = previous != currentUid_;
    }
    if (changed) NotifyChanged();
    return answer;
}

AuthAnswer AccountService::LinkNow(const Credential& credential) {
    const auto identity = issuer_->Redeem(credential.providerId, credential.token);
    if (!identity) return {AuthOutcome::Failed, kCredentialInvalid, std::nullopt};
    std::lock_guard lock(mutex_);
    // Neither lookup alters accounts_, so both pointers stay valid and can be compared below.
    AccountUser* user = currentUid_ ? FindByUid(*currentUid_) : nullptr;
    if (!user) return {AuthOutcome::Failed, kNoUser, std::nullopt};
    if (AccountUser* owner = FindByIdentity(identity->providerId, identity->subject)) {
        if (owner != user) return {AuthOutcome::Failed, kCredentialInUse, std::nullopt};
        // Linking an identity the account already has succeeds and writes nothing.
        return {AuthOutcome::Success, "", *user};
    }
    // An account holds at most one identity per provider, so a second Google subject is refused
    // even when nobody owns it.
    for (const auto& p : user->providers)
        if (p.providerId == identity->providerId) return {AuthOutcome::Failed, kProviderAlreadyLinked, std::nullopt};
    user->providers.push_back({identity->providerId, identity->subject});
    if (!SaveAccounts()) {
        user->providers.pop_back();
        return {AuthOutcome::Failed, "The account could not be stored.", std::nullopt};
    }
    return {AuthOutcome::Success, "", *user};
}

void AccountService::SignInWithCredential(Credential credential, Done done) {
    // The credential and callback move into the job, because the caller's arguments are gone by
    // the time it runs.
    worker_->Post([this, credential = std::move(credential), done = std::move(done)] {
        auto answer = Answering([&] { return SignInNow(credential); });
        if (done) done(std::move(answer));
    });
}

void AccountService::LinkWithCredential(Credential credential, Done done) {
    worker_->Post([this, credential = std::move(credential), done = std::move(done)] {
        auto answer = Answering([&] { return LinkNow(credential); });
        if (done) done(std::move(answer));
    });
}

void AccountService::SignInWithProvider(IdentityProvider& provider, Done done) {
    // Copied now, so the callback needs no access to the provider object.
    const std::string providerId = provider.providerId();
    provider.SignIn({}, [this, providerId, done = std::move(done)](IdentityAnswer identity) {
        AuthAnswer answer;
        if (identity.outcome == IdentityOutcome::Cancelled) {
            answer.outcome = AuthOutcome::Cancelled;
        } else if (identity.outcome == IdentityOutcome::Failed) {
            // The outcome is already Failed by AuthAnswer's default.
            answer.error = identity.error;
        } else {
            const Credential credential{providerId, identity.token};
            // Link or sign-in is decided when the provider answers, not when the request was made.
            // CurrentUser releases mutex_ before either of them locks it again.
            answer = Answering([&] { return CurrentUser() ? LinkNow(credential) : SignInNow(credential); });
        }
        if (done) done(std::move(answer));
    });
}

void AccountService::SignOut() {
    worker_->Post([this] {
        bool changed;
        {
            std::lock_guard lock(mutex_);
            // Signing out with nobody signed in still clears the session files but notifies no
            // one.
            changed = currentUid_.has_value();
            if (sessionToken_ && currentUid_) {
                // With the hash gone, VerifyIdToken rejects the token from here on, even if a copy
                // of it survives.
                std::erase(sessions_[*currentUid_], Sha256Hex(*sessionToken_));
                SaveAccounts();
            }
            sessionToken_.reset();
            currentUid_.reset();
            // Comes after the reset, since an empty currentUid_ is what makes SaveSession delete
            // the files.
            SaveSession();
        }
        if (changed) NotifyChanged();
    });
}

}  // namespace platform::auth
