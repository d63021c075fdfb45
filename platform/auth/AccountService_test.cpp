/*
 * Runs the account service against real files in a temp folder, with "server" for the accounts
 * file and "data" for what the device keeps. Reopen replaces the service with one that has to load
 * everything from those files, and deleting "data" before it plays a wiped or different device.
 * The issuer and the worker live on across reopenings, so tokens come from one source throughout.
 * The worker's answers are turned into plain return values by waiting on a future, which lets the
 * tests read as straight sequences.
 */
#include "platform/auth/AccountService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace platform::auth {
namespace {

namespace fs = std::filesystem;

class AccountServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tuneway_accounts_" + std::to_string(std::random_device{}()));
        Reopen();
    }
    void TearDown() override {
        // The service goes first, so that no pending job writes into the folder while it is being
        // removed.
        service_.reset();
        fs::remove_all(root_);
    }
    // A new start of the game on the same device (or, after wiping the data folder, another device).
    void Reopen() {
        // Reset on its own line: a plain assignment would build the new service, and read the
        // files, before the old one had finished.
        service_.reset();
        service_ = std::make_unique<AccountService>(root_ / "server" / "accounts.json", root_ / "data" / "session.json",
                                                    issuer_, worker_);
    }
    std::string Token(const char* provider, const std::string& subject) {
        return issuer_->Issue({provider, subject, "Player"});
    }
    // Takes the operation as a member pointer, so sign-in and link share the waiting. Capturing
    // the promise by reference works because get() blocks until the callback has filled it.
    AuthAnswer Await(void (AccountService::*op)(Credential, AccountService::Done), Credential c) {
        std::promise<AuthAnswer> answer;
        (service_.get()->*op)(std::move(c), [&](AuthAnswer a) { answer.set_value(std::move(a)); });
        return answer.get_future().get();
    }
    AuthAnswer SignIn(const char* provider, const std::string& subject) {
        // Each call issues a fresh token, so signing in twice with the same subject is possible.
        return Await(&AccountService::SignInWithCredential, {provider, Token(provider, subject)});
    }
    AuthAnswer Link(const char* provider, const std::string& subject) {
        return Await(&AccountService::LinkWithCredential, {provider, Token(provider, subject)});
    }
    static std::string Slurp(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path root_;
    std::shared_ptr<TokenIssuer> issuer_ = std::make_shared<TokenIssuer>();
    std::shared_ptr<WorkerQueue> worker_ = std::make_shared<WorkerQueue>("test");
    // Declared last and so destroyed first, ahead of the issuer and the worker it uses.
    std::unique_ptr<AccountService> service_;
};

TEST_F(AccountServiceTest, LinkedIdentitiesLeadToOneAccountAcrossStartsAndWipes) {
    auto first = SignIn(kGoogleProviderId, "g1");
    ASSERT_EQ(first.outcome, AuthOutcome::Success);
    const std::string uid = first.user->uid;
    EXPECT_EQ(uid.size(), 28u);
    ASSERT_EQ(Link(kFacebookProviderId, "f1").outcome, AuthOutcome::Success);

    Reopen();
    ASSERT_TRUE(service_->CurrentUser());
    EXPECT_EQ(service_->CurrentUser()->uid, uid);
    EXPECT_EQ(service_->CurrentUser()->providers.size(), 2u);

    // Only the device's side is wiped; the account and both its identities remain in the server
    // folder.
    fs::remove_all(root_ / "data");
    Reopen();
    EXPECT_FALSE(service_->CurrentUser());
    // The identity that was only linked, never used to sign in, must lead to the same uid instead
    // of a new account.
    EXPECT_EQ(SignIn(kFacebookProviderId, "f1").user->uid, uid);
}

TEST_F(AccountServiceTest, LinksAndTokensThatMayNotBeUsed) {
    ASSERT_EQ(SignIn(kFacebookProviderId, "owned").outcome, AuthOutcome::Success);
    const std::string other = service_->CurrentUser()->uid;
    // Signing in while another account is current switches accounts; it doesn't link the two.
    ASSERT_EQ(SignIn(kGoogleProviderId, "mine").outcome, AuthOutcome::Success);
    const std::string mine = service_->CurrentUser()->uid;
    ASSERT_NE(mine, other);

    // Spent by the successful link below, so that offering it again in the cases must fail.
    const std::string used = Token(kAppleProviderId, "a1");
    ASSERT_EQ(Await(&AccountService::LinkWithCredential, {kAppleProviderId, used}).outcome, AuthOutcome::Success);
    // Each case must fail with its own message and leave the signed-in account as it was. "mine2"
    // belongs to nobody, so it passes the in-use check and stops at the one-identity-per-provider
    // rule; the last case pairs a Google token with Facebook's id.
    struct Case {
        const char* what;
        Credential credential;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"identity of another account", {kFacebookProviderId, Token(kFacebookProviderId, "owned")},
         AccountService::kCredentialInUse},
        {"a second Google identity", {kGoogleProviderId, Token(kGoogleProviderId, "mine2")},
         AccountService::kProviderAlreadyLinked},
        {"a token used before", {kAppleProviderId, used}, AccountService::kCredentialInvalid},
        {"a made-up token", {kAppleProviderId, "forged"}, AccountService::kCredentialInvalid},
        {"another provider's token", {kFacebookProviderId, Token(kGoogleProviderId, "x")}, AccountService::kCredentialInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = Await(&AccountService::LinkWithCredential, c.credential);
        EXPECT_EQ(answer.outcome, AuthOutcome::Failed);
        EXPECT_EQ(answer.error, c.error);
        EXPECT_EQ(service_->CurrentUser()->uid, mine);
    }
    // The refused link has not moved the identity away from its owner.
    EXPECT_EQ(service_->FindAccount(kFacebookProviderId, "owned")->uid, other);
    // Nothing but ids reaches the files.
    EXPECT_EQ(Slurp(root_ / "server" / "accounts.json").find(used), std::string::npos);
    // Compares the complete text, two-space indent included, so an extra field in the session file
    // would show.
    EXPECT_EQ(Slurp(root_ / "data" / "session.json"), "{\n  \"uid\": \"" + mine + "\"\n}");
}

TEST_F(AccountServiceTest, ProviderSignInAnswersAsScriptedAndLinksWhileSignedIn) {
    IdentityProvider apple(kAppleProviderId, issuer_, worker_);
    // The same call serves all three scripts; only the script and the signed-in state decide what
    // it does.
    auto signIn = [&] {
        std::promise<AuthAnswer> answer;
        service_->SignInWithProvider(apple, [&](AuthAnswer a) { answer.set_value(std::move(a)); });
        return answer.get_future().get();
    };
    apple.SetScript(IdentityProvider::Script::Cancel());
    EXPECT_EQ(signIn().outcome, AuthOutcome::Cancelled);
    apple.SetScript(IdentityProvider::Script::Fail("offline"));
    auto failed = signIn();
    EXPECT_EQ(failed.outcome, AuthOutcome::Failed);
    EXPECT_EQ(failed.error, "offline");
    // Neither the cancelled nor the failed attempt may create or sign in an account.
    EXPECT_FALSE(service_->CurrentUser());

    ASSERT_EQ(SignIn(kGoogleProviderId, "g").outcome, AuthOutcome::Success);
    // With the Google account signed in, the provider's token is linked to it, hence one uid and
    // two providers below.
    apple.SetScript(IdentityProvider::Script::Token());
    auto linked = signIn();
    ASSERT_EQ(linked.outcome, AuthOutcome::Success);
    EXPECT_EQ(linked.user->uid, service_->CurrentUser()->uid);
    EXPECT_EQ(linked.user->providers.size(), 2u);
}

TEST_F(AccountServiceTest, ASignInIssuesASessionTokenThatOnlyItsAccountsRequestsCarry) {
    // Starts before the first sign-in, so the check at the end covers each log line of the test.
    engine::LogCapture capture;
    const auto tokenFile = root_ / "data" / "session.token";
    const std::string uid = SignIn(kGoogleProviderId, "g1").user->uid;
    const auto token = service_->IdTokenFor(uid);
    ASSERT_TRUE(token);
    // 32 random bytes in unpadded base64 take 43 characters.
    EXPECT_GE(token->size(), 43u);
    EXPECT_EQ(service_->VerifyIdToken(*token), uid);
    EXPECT_FALSE(service_->IdTokenFor("someone-else"));
    for (const char* wrong : {"", "forged", "x"}) EXPECT_FALSE(service_->VerifyIdToken(wrong)) << wrong;
    // The device keeps it for its owner alone; the server keeps only its hash; the log never sees it.
    EXPECT_EQ(fs::status(tokenFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Slurp(root_ / "server" / "accounts.json").find(*token), std::string::npos);
    EXPECT_EQ(Slurp(root_ / "data" / "session.json").find(*token), std::string::npos);

    // The token read from the file must match a stored hash here, or Load would issue a different
    // one.
    Reopen();
    EXPECT_EQ(service_->IdTokenFor(uid), token) << "kept across starts";

    // A wiped device signs in again: a new session, and the other device's one still holds.
    fs::remove_all(root_ / "data");
    Reopen();
    // With the session file gone nobody is signed in, although the accounts file still lists the
    // first session.
    EXPECT_FALSE(service_->IdTokenFor(uid));
    ASSERT_EQ(SignIn(kGoogleProviderId, "g1").user->uid, uid);
    const auto second = service_->IdTokenFor(uid);
    ASSERT_TRUE(second);
    EXPECT_NE(second, token);
    EXPECT_EQ(service_->VerifyIdToken(*second), uid);
    // The wipe never signed the first session out, so two hashes are live for this uid.
    EXPECT_EQ(service_->VerifyIdToken(*token), uid);

    // Signing out ends the device's session.
    service_->SignOut();
    // SignOut takes no callback, so the test waits for the queue to drain before looking.
    worker_->WaitIdle();
    EXPECT_FALSE(service_->IdTokenFor(uid));
    EXPECT_FALSE(service_->VerifyIdToken(*second));
    EXPECT_FALSE(fs::exists(tokenFile));

    // A session kept from before tokens were issued is given one at start.
    fs::create_directories(root_ / "data");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Reopen reads it. It has no token file beside it, which sends Load into
    // StartSessionLocked.
    std::ofstream(root_ / "data" / "session.json") << "{\"uid\": \"" << uid << "\"}";
    Reopen();
    ASSERT_TRUE(service_->CurrentUser());
    const auto migrated = service_->IdTokenFor(uid);
    ASSERT_TRUE(migrated);
    EXPECT_EQ(service_->VerifyIdToken(*migrated), uid);

    // Covers the token issued at load as well as those from both sign-ins.
    for (const auto& line : capture.Lines())
        for (const auto& t : {*token, *second, *migrated}) EXPECT_EQ(line.text.find(t), std::string::npos) << line.text;
}

}  // namespace
}  // namespace platform::auth
