#include "meta/services/CloudSaveAndAuthManager.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/PlayerPrefsCompression.h"
#include "engine/core/Scene.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/testing/CloudSaveFixture.h"
#include "platform/cloud/DirectoryCloudStorage.h"
#include "platform/localization/Localization.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using platform::auth::IdentityProvider;
using platform::cloud::StoreAnswer;
using platform::cloud::StoreDone;
using platform::cloud::StoreStatus;
using Script = IdentityProvider::Script;

// The directory store, with metadata fetches that can be made to fail as a broken network would.
class FlakyStore : public platform::cloud::DirectoryCloudStorage {
public:
    using DirectoryCloudStorage::DirectoryCloudStorage;
    // With the flag set, the answer is Failed, not a missing file, and it comes at once on the
    // calling thread. The other store operations keep working, so a wrongly started upload would
    // still reach the disk and be seen.
    void GetMetadata(const std::string& object, const std::string& account, StoreDone done) override {
        if (!metadataFails) return DirectoryCloudStorage::GetMetadata(object, account, std::move(done));
        done({StoreStatus::Failed, "Network unreachable", std::nullopt, {}});
    }
    bool metadataFails = false;
};

class CloudSaveTest : public meta_testing::CloudSaveFixture {
protected:
    // The base set-up goes first because the handler connects to the manager. A null user is
    // recorded as "none", which lets tests compare whole attempt histories as strings.
    void SetUp() override {
        CloudSaveFixture::SetUp();
        finished_ = manager->OnLoginProgressFinish.Connect([this](const CloudSaveAndAuthManager::User* user) {
            finishes.push_back(user ? user->uid : "none");
        });
    }
    // The handler captures this fixture, so it is cut off before the base takes anything down.
    void TearDown() override {
        finished_.Disconnect();
        CloudSaveFixture::TearDown();
    }

    // The stand-ins over the data folder and the cloud folder, as the game makes them.
    void MakeServices() override {
        // The default set is built whole, then its store is swapped before SetServices, because
        // the manager takes the installed set at its next Init.
        services = CloudSaveAndAuthManager::DefaultServices(cloudDir.string(), dataDir.string());
        platform::cloud::CloudStorageSettings settings;
        store = std::make_shared<FlakyStore>(settings, cloudDir / "files");
        // The store stamps files from the fixture's clock. Update times therefore move with
        // Advance and can be compared exactly.
        store->SetClock([this] { return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count(); });
        services.storage = store;
        CloudSaveAndAuthManager::SetServices(services);
    }
    // Worker, then the dispatcher on the main thread.
    void Settle() override {
        // One answer can start the next request: a sign-in leads to a metadata fetch, which can
        // lead to an upload. Each round lets both background queues drain and then runs a frame to
        // deliver what they answered. The number of rounds is fixed, so a chain of steps longer
        // than this would need more. The frames pass zero time.
        for (int i = 0; i < 16; ++i) {
            services.worker->WaitIdle();
            store->WaitIdle();
            Frame(0.f);
        }
    }
    // The subject stands for the person at the provider: the same subject leads back to the same
    // account, another one to a different account. For a new account the settling also covers the
    // automatic first upload, so a save file exists and its cool-down has begun when this returns.
    void InitSignedIn(const std::string& subject = "g-player") {
        services.google->SetScript(Script::Token(subject));
        manager->Init();
        Settle();
        manager->Google_SignIn();
        Settle();
        ASSERT_TRUE(manager->firebaseUser);
    }
    // Needs a signed-in user, since the path is built from the uid.
    fs::path SaveFile() const { return cloudDir / "files" / CloudSaveAndAuthManager::SaveFilePath(manager->firebaseUser->uid); }
    // Reads in binary so compressed bytes come through unchanged. A missing file gives an empty
    // string, just like an empty file.
    static std::string Slurp(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The same object as services.storage, kept under its own type to reach the failure switch and
    // WaitIdle.
    std::shared_ptr<FlakyStore> store;
    std::vector<std::string> finishes;

private:
    engine::Connection finished_;
};

// ---- sign-in ----

TEST_F(CloudSaveTest, GoogleThenFacebookKeepOneAccountWithBothFlags) {
    InitSignedIn();
    const std::string uid = manager->firebaseUser->uid;
    // Taken before the link, because the folder follows the uid: if linking switched accounts, the
    // player's save would move.
    const auto path = manager->storage_ref();
    EXPECT_EQ(manager->CurrentAuthProvider(), Provider::Google);

    engine::LogCapture capture;
    manager->Facebook_SignIn();
    Settle();
    EXPECT_EQ(manager->firebaseUser->uid, uid);
    EXPECT_EQ(manager->CurrentAuthProvider(), Provider::Google | Provider::Facebook);
    EXPECT_EQ(manager->storage_ref(), path);
    EXPECT_EQ(finishes.back(), uid);
    EXPECT_TRUE(capture.Contains("Credentials successfully linked to Firebase user: Player (" + uid + ")"));
    EXPECT_EQ(services.facebook->lastPermissions(), CloudSaveAndAuthManager::FacebookReadPermissions);
}

TEST_F(CloudSaveTest, ALinkThatBelongsToAnotherAccountKeepsTheUser) {
    // Someone else's account already holds this Facebook identity.
    services.facebook->SetScript(Script::Token("shared-fb"));
    manager->Init();
    Settle();
    manager->Facebook_SignIn();
    Settle();
    const std::string other = manager->firebaseUser->uid;
    manager->SignOut();
    Settle();
    ASSERT_FALSE(manager->firebaseUser);

    manager->Google_SignIn();
    Settle();
    const std::string mine = manager->firebaseUser->uid;
    ASSERT_NE(mine, other);
    finishes.clear();
    engine::LogCapture capture;
    manager->Facebook_SignIn();
    Settle();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, std::string("LinkWithCredentialAsync encountered an error: ") +
                                                              platform::auth::AccountService::kCredentialInUse));
    EXPECT_EQ(manager->firebaseUser->uid, mine);
    EXPECT_EQ(manager->CurrentAuthProvider(), Provider::Google);
    // The event carries the outcome of the attempt, not the current user, so a failed link reports
    // "none" although the Google account stays signed in.
    EXPECT_EQ(finishes, std::vector<std::string>{"none"});
}

TEST_F(CloudSaveTest, FailedAttemptsEndWithTheirLineAndNobodySignedIn) {
    enum class Which { Apple, Google, Facebook };
    struct Case {
        const char* what;
        Which provider;
        Script script;
        const char* line;
    };
    // The loop below compares this pointer, not the text, to tell which rows run before Init, so
    // those rows must use this variable and not a copy of the literal.
    const char* notInit = "SignIn return due to the manager is not init.";
    const std::vector<Case> cases = {
        {"Google before Init", Which::Google, Script::Token(), notInit},
        {"Apple before Init", Which::Apple, Script::Token(), notInit},
        {"Facebook before Init", Which::Facebook, Script::Token(), notInit},
        {"Facebook closed", Which::Facebook, Script::Cancel(), "User cancelled login"},
        {"Facebook failed", Which::Facebook, Script::Fail("offline"), "User cancelled login"},
        {"Google cancelled", Which::Google, Script::Cancel(), "Error while login to google,Code : 1"},
        {"Google failed", Which::Google, Script::Fail("offline"), "Error while login to google,Code : 2"},
        {"Apple cancelled", Which::Apple, Script::Cancel(), "SignInWithProviderAsync was canceled."},
        {"Apple failed", Which::Apple, Script::Fail("offline"), "SignInWithProviderAsync encountered an error: offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Init runs once, at the fourth row, and isInit stays set from then on. The "before Init"
        // rows must therefore stay at the top of the table.
        if (c.line != notInit && !manager->isInit) {
            manager->Init();
            Settle();
        }
        finishes.clear();
        engine::LogCapture capture;
        switch (c.provider) {
            case Which::Apple:
                services.apple->SetScript(c.script);
                manager->Apple_SignIn();
                break;
            case Which::Google:
                services.google->SetScript(c.script);
                manager->Google_SignIn();
                break;
            case Which::Facebook:
                services.facebook->SetScript(c.script);
                manager->Facebook_SignIn();
                break;
        }
        Settle();
        EXPECT_TRUE(capture.Contains(c.line));
        // Exactly one finish per attempt, even for one refused before Init, so a page waiting on
        // the event is released once.
        EXPECT_EQ(finishes, std::vector<std::string>{"none"});
        EXPECT_FALSE(manager->IsStorageAvaliable());
        EXPECT_EQ(manager->CurrentAuthProvider(), Provider::None);
    }
}

TEST_F(CloudSaveTest, AKeptSignInIsTakenOverAtStartAndANewAccountGetsItsFirstUpload) {
    InitSignedIn();
    const std::string uid = manager->firebaseUser->uid;
    // The first sign-in found no save file and uploaded one.
    EXPECT_TRUE(fs::exists(SaveFile()));

    // The next start of the game, with the same data folder.
    world.DestroyImmediate(manager->gameObject());
    // The static cache would survive the destroyed manager, and the check for metadata below could
    // then pass on the first run's value.
    CloudSaveAndAuthManager::cachedMetadata.reset();
    // New service objects over the same folders: the sign-in can come back only through what was
    // written to disk.
    MakeServices();
    manager = CloudSaveAndAuthManager::Instance();
    manager->Init();
    Settle();
    ASSERT_TRUE(manager->firebaseUser);
    EXPECT_EQ(manager->firebaseUser->uid, uid);
    ASSERT_TRUE(CloudSaveAndAuthManager::cachedMetadata);
    EXPECT_EQ(CloudSaveAndAuthManager::cachedMetadata->updated,
              std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

TEST_F(CloudSaveTest, OnlyAMissingFileStartsTheAutomaticUpload) {
    InitSignedIn();
    const std::string cloudCopy = Slurp(SaveFile());
    ASSERT_FALSE(cloudCopy.empty());
    // Makes local state differ from the cloud copy, so an unwanted upload would show as changed
    // file content.
    PlayerPrefsProvider::SetInt("PlayGameTime", 99);
    CloudSaveAndAuthManager::cachedMetadata.reset();
    // Switched on only after the sign-in, whose own fetch had to find the file missing for the
    // first upload to happen.
    store->metadataFails = true;

    engine::LogCapture capture;
    // A non-null marker that is never dereferenced. It tells a callback that received null from
    // one that was never called.
    const platform::cloud::ObjectMetadata* seen = reinterpret_cast<const platform::cloud::ObjectMetadata*>(1);
    manager->GetStorageMetadata([&](const platform::cloud::ObjectMetadata* m) { seen = m; });
    Settle();
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(capture.Contains("Save file not exsit!!"));
    EXPECT_EQ(Slurp(SaveFile()), cloudCopy);
}

TEST_F(CloudSaveTest, NoCredentialReachesTheLogOrAFile) {
    manager->Init();
    Settle();
    // A token as the provider hands it over.
    const std::string token = [&] {
        // The provider may answer on another thread, so the promise holds this thread until the
        // token is there.
        std::promise<std::string> got;
        services.google->SetScript(Script::Token("g-secret"));
        services.google->SignIn({}, [&](platform::auth::IdentityAnswer a) { got.set_value(a.token); });
        return got.get_future().get();
    }();
    engine::LogCapture capture;
    manager->Google_SignInToFirebase(token, "");
    Settle();
    ASSERT_TRUE(manager->firebaseUser);
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    // Covers both sides: the kept session in the data folder and the account records in the cloud
    // folder.
    for (const auto& root : {dataDir, cloudDir})
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) {
                EXPECT_EQ(Slurp(entry.path()).find(token), std::string::npos) << entry.path();
            }
}

// ---- cloud save ----

TEST_F(CloudSaveTest, UploadCoolsDownFor1800SecondsFromTheLastUpload) {
    InitSignedIn();
    // Short unit words, so the figures read as the time-left texts are built.
    platform::Localization::SetTerms("en", {{"CloudSave/TimeFormat_Hour", "H"},
                                            {"CloudSave/TimeFormat_Minute", "M"},
                                            {"CloudSave/TimeFormat_Second", "S"}});
    struct Case {
        int after;
        UploadResult result;
        const char* text;
    };
    // With a limit of 1800 seconds, 600 seconds after an upload leave 1200, shown as "20M 0S";
    // 1799 leave one second, shown without minutes; at exactly 1800 the upload is allowed and the
    // text is empty.
    for (const Case& c : std::vector<Case>{{600, UploadResult::ColdDown, "20M 0S"},
                                           {1799, UploadResult::ColdDown, "1S"},
                                           {1800, UploadResult::Success, ""}}) {
        SCOPED_TRACE(c.after);
        // Clears the cool-down left by the sign-in's upload or by the previous row, so the row's
        // time counts from the upload just below.
        Advance(2000);
        ASSERT_EQ(UploadNow(), UploadResult::Success);
        Advance(c.after);
        std::string text;
        EXPECT_EQ(UploadNow(&text), c.result);
        EXPECT_EQ(text, c.text);
    }
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; once there are hours, the seconds are
    // dropped.
    EXPECT_EQ(CloudSaveAndAuthManager::TimeLeftText(3725), "1H 2M");
}

TEST_F(CloudSaveTest, ThePushTokenTravelsBesideTheSaveOnlyWhenThereIsOne) {
    InitSignedIn();
    const fs::path tokenFile = SaveFile().parent_path() / "token.txt";
    EXPECT_FALSE(fs::exists(tokenFile));
    manager->FCM_Token = "push-token-1";
    // The automatic upload at sign-in started a cool-down, which has to pass first.
    Advance(1800);
    ASSERT_EQ(UploadNow(), UploadResult::Success);
    EXPECT_EQ(Slurp(tokenFile), "push-token-1");
}

TEST_F(CloudSaveTest, TransfersWithNobodySignedInFail) {
    manager->Init();
    Settle();
    EXPECT_EQ(UploadNow(), UploadResult::Faild);
    EXPECT_EQ(DownloadNow(), false);
    EXPECT_EQ(splashLoads, 0);
}

TEST_F(CloudSaveTest, ASecondDownloadWaits86400SecondsUnlessForced) {
    InitSignedIn();
    EXPECT_TRUE(manager->CheckCanDownload());
    ASSERT_EQ(DownloadNow(), true);
    Frames(2);
    EXPECT_EQ(splashLoads, 1);
    EXPECT_EQ(CloudSaveAndAuthManager::LastDownloadTime(), ZelkorGames::GlobalTimer::CurrentTimeStamp());

    const std::string interval = platform::Localization::GetTranslation("CloudSave/CloudSave_DownloadIntervalDes");
    // Each row follows the one before by `advance` seconds; an allowed download stamps the file again.
    struct Case {
        int advance;
        bool forced;
        bool allowed;
    };
    // After 3600 seconds a download is refused, then forced at the same moment. 86399 seconds
    // later it is refused again, although 89999 have passed since the first download, which shows
    // that the forced one restarted the interval. One more second makes 86400 and it is allowed.
    for (const Case& c : std::vector<Case>{{3600, false, false}, {0, true, true}, {86399, false, false}, {1, false, true}}) {
        SCOPED_TRACE(c.advance);
        Advance(c.advance);
        manager->forceCanDownload = c.forced;
        const auto toasts = Plugin().Toasts().size();
        EXPECT_EQ(DownloadNow(), c.allowed);
        EXPECT_EQ(Plugin().Toasts().size(), toasts + (c.allowed ? 0 : 1));
        if (!c.allowed) {
            EXPECT_EQ(Plugin().Toasts().back(), interval);
        }
        manager->forceCanDownload = false;
    }
}

TEST_F(CloudSaveTest, ADamagedDownloadChangesNothingAndReportsFailure) {
    InitSignedIn();
    // Differs from the 7 in the snapshot below, so even a partly applied download would be
    // noticed.
    PlayerPrefsProvider::SetInt("PlayGameTime", 3);
    const auto gzip = [](const std::string& text) {
        auto bytes = engine::PlayerPrefsCompression::Gzip(text);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string good = gzip(R"({"TimeStamp":0,"VersionCode":0,"intData":{"PlayGameTime":7},"stringData":{},"floatData":{},"boolData":{}})");
    struct Case {
        const char* what;
        std::string content;
    };
    // The rows fail at different stages: unpacking, a stream that ends early, valid JSON that is
    // not an object, and a size limit. The last is a run of spaces one byte over the cap, which
    // compresses to a small file and so can only be caught while inflating.
    const std::vector<Case> cases = {
        {"not gzip", "plain text"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not a snapshot", gzip("[1, 2, 3]")},
        {"inflates past the cap", gzip(std::string(PlayerPrefsProvider::kMaxSnapShotSize + 1, ' '))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the file behind the store's back. The temporary stream closes at the end of the
        // statement, so the bytes are on disk before the download starts.
        std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << c.content;
        engine::LogCapture capture;
        EXPECT_EQ(DownloadNow(), false);
        Frames(2);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[CloudSave] The downloaded save is not readable"));
        EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 3);
        // A failed download leaves no time stamp, so the player can try again at once, and the
        // next row is not held up by the interval.
        EXPECT_FALSE(CloudSaveAndAuthManager::LastDownloadTime());
        EXPECT_TRUE(manager->CheckCanDownload());
        EXPECT_EQ(splashLoads, 0);
    }
}

TEST_F(CloudSaveTest, StoredStateComesBackOnAWipedDevice) {
    engine::PlayerPrefs::UseDataFolder(dataDir.string());
    // One value of each stored type. 0.75 is exact in binary, so the float can be compared with
    // plain equality later.
    PlayerPrefsProvider::SetInt("PlayGameTime", 12);
    PlayerPrefsProvider::SetString("PP_SongBadge", "[\"NeonRush\"]");
    PlayerPrefsProvider::SetFloat("Sensitivity", 0.75f);
    PlayerPrefsProvider::SetBool("IsVibrate", true);
    engine::PlayerPrefs::Save();
    InitSignedIn("g-rider");
    const std::string uid = manager->firebaseUser->uid;
    Advance(1800);
    ASSERT_EQ(UploadNow(), UploadResult::Success);

    // A fatal assertion inside a helper returns only from that helper; the wrapper stops the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(WipeDevice());
    ASSERT_NO_FATAL_FAILURE(SignIn("g-rider"));
    ASSERT_EQ(manager->firebaseUser->uid, uid);
    ASSERT_EQ(DownloadNow(), true);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 12);
    EXPECT_EQ(PlayerPrefsProvider::GetString("PP_SongBadge"), "[\"NeonRush\"]");
    EXPECT_EQ(PlayerPrefsProvider::GetFloat("Sensitivity"), 0.75f);
    EXPECT_TRUE(PlayerPrefsProvider::GetBool("IsVibrate"));
    // The restored values must already be written out, since the game starts again right after.
    EXPECT_FALSE(engine::PlayerPrefs::IsDirty());
    Frames(2);
    EXPECT_EQ(splashLoads, 1);
}

TEST_F(CloudSaveTest, OnlyIdsThatStayOneFolderNameTheSaveFile) {
    // The id becomes a path segment, so parent and current folder names, both kinds of slash,
    // control characters, spaces and non-ASCII letters are refused. The user is set directly, as
    // no sign-in would produce such ids.
    for (const char* id : {"..", ".", "a/b", "..\\x", "a\nb", "a b", "ü"}) {
        SCOPED_TRACE(id);
        manager->firebaseUser = CloudSaveAndAuthManager::User{id, "", {}};
        engine::LogCapture capture;
        EXPECT_FALSE(manager->storage_ref());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "cannot name a save folder"));
    }
    manager->firebaseUser = CloudSaveAndAuthManager::User{"Xy7_kQ-29", "", {}};
    EXPECT_EQ(manager->storage_ref(), "save_datas/Xy7_kQ-29/data.zelk");
    EXPECT_EQ(manager->storege_token_ref(), "save_datas/Xy7_kQ-29/token.txt");
}

}  // namespace
