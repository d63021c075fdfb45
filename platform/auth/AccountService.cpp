#include "platform/auth/AccountService.h"

#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform::auth {

namespace {

constexpr const char* kTag = "[Accounts] ";

std::string NewUid() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string out(28, ' ');
    for (char& c : out) c = kChars[pick(rng)];
    return out;
}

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
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const auto temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!out.flush()) {
            engine::Log::Error(std::string(kTag) + "Cannot write " + file.filename().string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        engine::Log::Error(std::string(kTag) + "Cannot write " + file.filename().string() + ": " + ec.message());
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
    Load();
}

AccountService::~AccountService() { worker_->WaitIdle(); }

void AccountService::Load() {
    std::lock_guard lock(mutex_);
    accounts_.clear();
    if (auto doc = ReadJson(accountsFile_)) {
        try {
            for (const auto& a : doc->value("accounts", nlohmann::json::array())) {
                AccountUser user{a.at("uid").get<std::string>(), a.value("displayName", ""), {}};
                for (const auto& p : a.value("providers", nlohmann::json::array()))
                    user.providers.push_back({p.at("providerId").get<std::string>(), p.at("subject").get<std::string>()});
                accounts_.push_back(std::move(user));
            }
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error(std::string(kTag) + "Accounts file damaged: " + e.what());
            accounts_.clear();
        }
    }
    currentUid_.reset();
    if (auto doc = ReadJson(sessionFile_)) {
        const auto uid = doc->value("uid", std::string());
        if (FindByUid(uid)) currentUid_ = uid;
    }
}

bool AccountService::SaveAccounts() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : accounts_) {
        nlohmann::json providers = nlohmann::json::array();
        for (const auto& p : a.providers) providers.push_back({{"providerId", p.providerId}, {"subject", p.subject}});
        list.push_back({{"uid", a.uid}, {"displayName", a.displayName}, {"providers", providers}});
    }
    return WriteJson(accountsFile_, {{"accounts", list}});
}

void AccountService::SaveSession() const {
    if (currentUid_) {
        WriteJson(sessionFile_, {{"uid", *currentUid_}});
    } else {
        std::error_code ec;
        std::filesystem::remove(sessionFile_, ec);
    }
}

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
    for (const auto& a : accounts_)
        if (a.uid == *currentUid_) return a;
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
        listener = stateChanged_;
    }
    if (listener) listener();
}

AuthAnswer AccountService::SignInNow(const Credential& credential) {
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
                accounts_.pop_back();
                return {AuthOutcome::Failed, "The account could not be stored.", std::nullopt};
            }
            user = &accounts_.back();
            engine::Log::Info(std::string(kTag) + "New account " + user->uid);
        }
        changed = currentUid_ != user->uid;
        currentUid_ = user->uid;
        SaveSession();
        answer = {AuthOutcome::Success, "", *user};
    }
    if (changed) NotifyChanged();
    return answer;
}

AuthAnswer AccountService::LinkNow(const Credential& credential) {
    const auto identity = issuer_->Redeem(credential.providerId, credential.token);
    if (!identity) return {AuthOutcome::Failed, kCredentialInvalid, std::nullopt};
    std::lock_guard lock(mutex_);
    AccountUser* user = currentUid_ ? FindByUid(*currentUid_) : nullptr;
    if (!user) return {AuthOutcome::Failed, kNoUser, std::nullopt};
    if (AccountUser* owner = FindByIdentity(identity->providerId, identity->subject)) {
        if (owner != user) return {AuthOutcome::Failed, kCredentialInUse, std::nullopt};
        return {AuthOutcome::Success, "", *user};
    }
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
    const std::string providerId = provider.providerId();
    provider.SignIn({}, [this, providerId, done = std::move(done)](IdentityAnswer identity) {
        AuthAnswer answer;
        if (identity.outcome == IdentityOutcome::Cancelled) {
            answer.outcome = AuthOutcome::Cancelled;
        } else if (identity.outcome == IdentityOutcome::Failed) {
            answer.error = identity.error;
        } else {
            const Credential credential{providerId, identity.token};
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
            changed = currentUid_.has_value();
            currentUid_.reset();
            SaveSession();
        }
        if (changed) NotifyChanged();
    });
}

}  // namespace platform::auth
