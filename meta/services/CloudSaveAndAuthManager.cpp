/*
 * Signs the player in through Apple, Google or Facebook, keeps one account record for all of them,
 * and moves the saved game state between the device and that account's folder in a store. Init
 * must come first: it takes the injected services or builds the default ones, then listens for
 * account changes. Service answers may arrive on worker threads, so they are passed to the main
 * thread through ToMain before they touch the manager. A change of account drops the cached file
 * facts and asks for new ones, and a missing save file starts an upload. The cached metadata
 * drives both the upload cool-down and the minimum interval between downloads.
 */
#include "meta/services/CloudSaveAndAuthManager.h"

#include <charconv>
#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/MainThreadDispatcher.h"
#include "framework/Utility/Utility.h"
#include "meta/services/CZ_APIController.h"
#include "platform/cloud/DirectoryCloudStorage.h"
#include "platform/cloud/HttpCloudStorage.h"
#include "platform/localization/Localization.h"
#include "viewsystem/ViewController.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Assets::Plugins::EntityToPlayerPrefs::SnapShotError;
using platform::auth::AuthAnswer;
using platform::auth::AuthOutcome;
using platform::auth::IdentityAnswer;
using platform::auth::IdentityOutcome;
using platform::cloud::StoreAnswer;
using platform::cloud::StoreStatus;

namespace {

// Carries an action from a worker to the manager on the main thread; dropped when the manager has gone.
struct ToMain {
    // The weak pointer tells whether the manager still exists and the raw pointer is used only
    // after that check. The check is made when the queued action runs, not when it is queued,
    // because the manager can go away in between.
    std::weak_ptr<int> alive;
    CloudSaveAndAuthManager* self;
    void operator()(std::function<void(CloudSaveAndAuthManager&)> action) const {
        ZelkorGames::MainThreadDispatcher::Enqueue([alive = alive, self = self, action = std::move(action)] {
            if (alive.lock()) action(*self);
        });
    }
};

// Whole seconds since the epoch from the game's own clock. Upload subtracts a file's update time
// from this value, so both sides must be in seconds.
std::int64_t NowUtcSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(ZelkorGames::GameSystem::Utility::Now().time_since_epoch())
        .count();
}

// The returned function keeps the pointer, not a copy of the text, so the argument must outlive
// the transfer; the callers pass string literals.
platform::cloud::StoreProgress LogProgress(const char* what) {
    return [what](std::int64_t transferred, std::int64_t total) {
        engine::Log::Warning(std::string("[CloudSave]Cloud Save ") + what + " Progress: " + std::to_string(transferred) +
                             " of " + std::to_string(total) + " bytes transferred.");
    };
}

// Does nothing when there is no view controller or the loading page is not up, so failure paths
// can call it without knowing whether a loading page was opened.
void LeaveLoading() {
    auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get();
    if (view && view->IsOverPageLive("Loading", false)) view->LeaveOverlayViewPage("Loading", 0.4f, {}, false, false, true);
}

}  // namespace

// The services are only parked here and take effect in Init, so they must be set before it; once
// isInit is true, Init returns without looking at them.
void CloudSaveAndAuthManager::SetServices(Services services) { pending_ = std::move(services); }

// Gives a sibling of the data folder, not a folder inside it. A trailing slash leaves an empty
// file name after normalising and is removed first: "/data/game/" becomes "/data/game" and the
// result is "/data/game-cloud". Without that step it would be "/data/game/-cloud", inside the data
// folder.
std::string CloudSaveAndAuthManager::DefaultCloudFolder(const std::string& dataFolder) {
    auto path = std::filesystem::path(dataFolder).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    return path.string() + "-cloud";
}

// Builds the set used when none was injected. The three identity providers and the account service
// share one token issuer and one worker queue. The store is a remote one if the settings file in
// the data folder yields it, otherwise a directory next to the accounts file.
CloudSaveAndAuthManager::Services CloudSaveAndAuthManager::DefaultServices(const std::string& cloudFolder,
                                                                           const std::string& dataFolder) {
    using namespace platform::auth;
    auto worker = std::make_shared<WorkerQueue>("Accounts");
    auto issuer = std::make_shared<TokenIssuer>();
    Services s;
    s.worker = worker;
    s.apple = std::make_shared<IdentityProvider>(kAppleProviderId, issuer, worker);
    s.google = std::make_shared<IdentityProvider>(kGoogleProviderId, issuer, worker);
    s.facebook = std::make_shared<IdentityProvider>(kFacebookProviderId, issuer, worker);
    const std::filesystem::path cloud(cloudFolder);
    s.auth = std::make_shared<AccountService>(cloud / "accounts.json",
                                              std::filesystem::path(dataFolder) / "account_session.json", issuer, worker);
    platform::cloud::HttpCloudStorage::Options http;
    // Held weakly so that the store does not keep the account service alive. Once the service has
    // gone, the request gets no credentials instead of touching a dead object.
    http.credentials = [auth = std::weak_ptr<AccountService>(s.auth)](const std::string& uid) -> std::optional<std::string> {
        auto service = auth.lock();
        return service ? service->IdTokenFor(uid) : std::nullopt;
    };
    if (auto remote = platform::cloud::HttpCloudStorage::FromSettingsFile(
            std::filesystem::path(dataFolder) / HttpStoreSettingsFile, std::move(http))) {
        s.storage = std::move(remote);
        return s;
    }
    platform::cloud::CloudStorageSettings settings;
    settings.bucket = "tuneway-saves";
    auto store = std::make_shared<platform::cloud::DirectoryCloudStorage>(settings, cloud / "files");
    // Upload times and the cool-down are read on one clock.
    store->SetClock([] { return NowUtcSeconds(); });
    s.storage = std::move(store);
    return s;
}

// The account service is shared and can outlive the manager, so its listener is removed here as
// well as in OnDestroy. The null check covers a manager that was never initialised.
CloudSaveAndAuthManager::~CloudSaveAndAuthManager() {
    if (services_.auth) services_.auth->SetStateChanged(nullptr);
}

void CloudSaveAndAuthManager::OnDestroy() {
    if (services_.auth) services_.auth->SetStateChanged(nullptr);
    SceneSingleton::OnDestroy();
}

// Polls the store each frame with unscaled time, so a paused or slowed game does not hold up its
// timing.
void CloudSaveAndAuthManager::Update() {
    if (services_.storage) services_.storage->Poll(engine::Time::unscaledDeltaTime());
}

void CloudSaveAndAuthManager::OnMain(std::function<void(CloudSaveAndAuthManager&)> action) {
    ToMain{alive_, this}(std::move(action));
}

std::string CloudSaveAndAuthManager::SaveFilePath(const std::string& userId) {
    return "save_datas/" + userId + "/" + SaveFileName;
}

// ---- sign-in ----

void CloudSaveAndAuthManager::Init() {
    // A second call must not replace services that already have listeners and running requests.
    if (isInit) return;
    // The auth service alone decides: if it is set, the whole injected set is taken as it is, with
    // no gaps filled from the defaults. An injected set therefore has to bring the other services
    // that will be used.
    services_ = pending_.auth ? std::move(pending_) : DefaultServices(DefaultCloudFolder(engine::Paths::DataDir()),
                                                                      engine::Paths::DataDir());
    pending_ = {};
    isInit = true;
    // Fetched on this thread before the listeners below are registered, since their answers go
    // through the dispatcher and may come from a worker.
    ZelkorGames::MainThreadDispatcher::Instance();

    const ToMain toMain{alive_, this};
    services_.auth->SetStateChanged([toMain] { toMain([](CloudSaveAndAuthManager& m) { m.AuthStateChanged(); }); });
    // Called directly to pick up an account that is already signed in when the game starts, for
    // which no change would be reported. With nobody signed in, both ids are empty and the call
    // returns at once.
    AuthStateChanged();

    auto& facebook = *services_.facebook;
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
    } else {
        facebook.Init([toMain](bool ok) {
            toMain([ok](CloudSaveAndAuthManager& m) {
                if (ok) m.services_.facebook->ActivateApp();
                else engine::Log::Error("Failed to Initialize the Facebook SDK");
            });
        });
    }
}

// Compares the account by id only, with an empty id standing for nobody. Linking another provider
// keeps the id, so it ends here without a new metadata request; a switch from one account to
// another passes, as does signing in or out.
void CloudSaveAndAuthManager::AuthStateChanged() {
    auto current = services_.auth->CurrentUser();
    const auto uidOf = [](const std::optional<User>& u) { return u ? u->uid : std::string(); };
    if (uidOf(current) == uidOf(firebaseUser)) return;
    if (!current && firebaseUser) engine::Log::Info("Signed out " + firebaseUser->uid);
    // The cached file facts belong to the account that was signed in.
    if (firebaseUser) cachedMetadata.reset();
    firebaseUser = std::move(current);
    // Both paths contain the old account's id and are built again on the next use.
    _storage_ref.reset();
    _storege_token_ref.reset();
    if (firebaseUser) engine::Log::Info("Signed in " + firebaseUser->uid);
    OnLoginProgressFinish.Invoke(nullptr);
    GetStorageMetadata(nullptr);
}

// Gate for the sign-in paths. The isInit test comes first because the services are null before
// Init. On refusal it also ends the login through ResetLogin, so a caller just returns and must
// not report the failure again.
bool CloudSaveAndAuthManager::Ready(bool facebook) {
    if (isInit && (!facebook || services_.facebook->IsInitialized())) return true;
    engine::Log::Error("SignIn return due to the manager is not init.");
    ResetLogin();
    return false;
}

void CloudSaveAndAuthManager::Facebook_SignIn() {
    if (!Ready(true)) return;
    const ToMain toMain{alive_, this};
    // Two steps: the provider yields a token, then that token is exchanged for an account in
    // CredentialToFirebase. Login listeners hear of success only after the second step.
    services_.facebook->SignIn(FacebookReadPermissions, [toMain](IdentityAnswer answer) {
        toMain([answer = std::move(answer)](CloudSaveAndAuthManager& m) {
            if (answer.outcome == IdentityOutcome::Token) {
                m.Facebook_SignInToFirebase(answer.token);
                return;
            }
            engine::Log::Info("User cancelled login");
            m.ResetLogin();
        });
    });
}

void CloudSaveAndAuthManager::Google_SignIn() {
    if (!Ready(false)) return;
    auto& google = *services_.google;
    // A configuration that was set earlier is kept; this one is a fallback for the first sign-in.
    if (!google.HasConfiguration()) google.SetConfiguration({true, true, ""});
    const ToMain toMain{alive_, this};
    google.SignIn({}, [toMain](IdentityAnswer answer) {
        toMain([answer = std::move(answer)](CloudSaveAndAuthManager& m) {
            if (answer.outcome == IdentityOutcome::Token) {
                m.Google_SignInToFirebase(answer.token, "");
                return;
            }
            engine::Log::Error(answer.outcome == IdentityOutcome::Cancelled ? "Error while login to google,Code : 1"
                                                                            : "Error while login to google,Code : 2");
            m.ResetLogin();
        });
    });
}

void CloudSaveAndAuthManager::Apple_SignIn() {
    if (!Ready(false)) return;
    const ToMain toMain{alive_, this};
    // The service runs Apple's own sign-in; signed in already, it links Apple to the same account.
    services_.auth->SignInWithProvider(*services_.apple, [toMain](AuthAnswer answer) {
        toMain([answer = std::move(answer)](CloudSaveAndAuthManager& m) {
            if (answer.outcome != AuthOutcome::Success || !answer.user) {
                if (answer.outcome == AuthOutcome::Cancelled) engine::Log::Error("SignInWithProviderAsync was canceled.");
                else engine::Log::Error("SignInWithProviderAsync encountered an error: " + answer.error);
                m.ResetLogin();
                return;
            }
            // Taken from the answer because AuthStateChanged ignores an unchanged id: after
            // linking, this assignment is what brings the new entry into the provider list that
            // CurrentAuthProvider reads.
            m.firebaseUser = answer.user;
            m.OnLoginProgressFinish.Invoke(&*m.firebaseUser);
        });
    });
}

void CloudSaveAndAuthManager::Facebook_SignInToFirebase(const std::string& accessToken) {
    CredentialToFirebase(platform::auth::kFacebookProviderId, accessToken);
}

void CloudSaveAndAuthManager::Google_SignInToFirebase(const std::string& idToken, const std::string&) {
    CredentialToFirebase(platform::auth::kGoogleProviderId, idToken);
}

void CloudSaveAndAuthManager::Apple_SignInToFirebase(const std::string& identityToken, const std::string&) {
    CredentialToFirebase(platform::auth::kAppleProviderId, identityToken);
}

// Common second step for all tokens. With a user signed in, the credential is linked to that
// account; otherwise it signs in with it. The choice is made once here and carried into the
// answer, so the log names the operation that was really started even if the current user has
// changed since.
void CloudSaveAndAuthManager::CredentialToFirebase(const std::string& providerId, const std::string& token) {
    if (!Ready(false)) return;
    const ToMain toMain{alive_, this};
    const bool link = services_.auth->CurrentUser().has_value();
    const char* kind = link ? "LinkWithCredentialAsync" : "SignInWithCredentialAsync";
    auto done = [toMain, link, kind](AuthAnswer answer) {
        toMain([answer = std::move(answer), link, kind](CloudSaveAndAuthManager& m) {
            if (answer.outcome != AuthOutcome::Success || !answer.user) {
                if (answer.outcome == AuthOutcome::Cancelled) engine::Log::Error(std::string(kind) + " was canceled.");
                else engine::Log::Error(std::string(kind) + " encountered an error: " + answer.error);
                m.ResetLogin();
                return;
            }
            m.firebaseUser = answer.user;
            // The pointer refers to the manager's own field, which a later account change
            // replaces, so listeners should copy what they want to keep.
            m.OnLoginProgressFinish.Invoke(&*m.firebaseUser);
            engine::Log::Info(std::string(link ? "Credentials successfully linked to Firebase user: "
                                               : "Credentials successfully Auth to Firebase user: ") +
                              m.firebaseUser->displayName + " (" + m.firebaseUser->uid + ")");
        });
    };
    platform::auth::Credential credential{providerId, token};
    if (link) services_.auth->LinkWithCredential(std::move(credential), std::move(done));
    else services_.auth->SignInWithCredential(std::move(credential), std::move(done));
}

// Safe to call before Init, when there is no service. firebaseUser is not cleared here:
// AuthStateChanged does that once the service reports the change on the main thread.
void CloudSaveAndAuthManager::SignOut() {
    if (services_.auth) services_.auth->SignOut();
    _storage_ref.reset();
    _storege_token_ref.reset();
}

// The shared end of every failed login: the loading page is closed and listeners get a null user,
// which tells them that the attempt is over.
void CloudSaveAndAuthManager::ResetLogin() {
    LeaveLoading();
    OnLoginProgressFinish.Invoke(nullptr);
}

// Rebuilds the flags from the provider list on each call. The values are combined, so an account
// linked to both Google and Facebook returns both flags; with no user the result is None.
Provider CloudSaveAndAuthManager::CurrentAuthProvider() {
    Provider flags = Provider::None;
    if (firebaseUser) {
        for (const auto& p : firebaseUser->providers) {
            if (p.providerId == platform::auth::kAppleProviderId) flags = flags | Provider::Apple;
            if (p.providerId == platform::auth::kGoogleProviderId) flags = flags | Provider::Google;
            if (p.providerId == platform::auth::kFacebookProviderId) flags = flags | Provider::Facebook;
        }
    }
    _currentAuthProvider = flags;
    return flags;
}

// ---- cloud save ----

std::optional<std::string> CloudSaveAndAuthManager::storage_ref() {
    if (!firebaseUser) return std::nullopt;
    if (!_storage_ref) {
        // The id names a folder of the store: only ids that stay one folder are used.
        if (!platform::cloud::CloudStorage::AccountFolder(firebaseUser->uid)) {
            engine::Log::Error("[CloudSave] The user id cannot name a save folder");
            return std::nullopt;
        }
        _storage_ref = SaveFilePath(firebaseUser->uid);
    }
    return _storage_ref;
}

std::optional<std::string> CloudSaveAndAuthManager::storege_token_ref() {
    // Goes through storage_ref() first so that the id has passed the folder check before it is put
    // into a second path.
    if (!storage_ref()) return std::nullopt;
    if (!_storege_token_ref) _storege_token_ref = "save_datas/" + firebaseUser->uid + "/token.txt";
    return _storege_token_ref;
}

// Refreshes cachedMetadata from the store. Without a user or a store the callback gets null at
// once, inside this call; otherwise it runs later on the main thread. The pointer it receives
// refers to the cache and is meant for use during the callback.
void CloudSaveAndAuthManager::GetStorageMetadata(std::function<void(const platform::cloud::ObjectMetadata*)> callback) {
    if (!firebaseUser || !services_.storage) {
        if (callback) callback(nullptr);
        return;
    }
    const auto ref = storage_ref();
    if (!ref) {
        OnMetadataUpdate.Invoke();
        if (callback) callback(nullptr);
        return;
    }
    const ToMain toMain{alive_, this};
    const std::string uid = firebaseUser->uid;
    services_.storage->GetMetadata(*ref, uid, [toMain, uid, callback](StoreAnswer answer) {
        toMain([answer = std::move(answer), uid, callback](CloudSaveAndAuthManager& m) {
            // The player may have switched accounts while the request was under way. An answer for
            // the old account must neither fill the new one's cache nor start an upload to it.
            const bool sameUser = m.firebaseUser && m.firebaseUser->uid == uid;
            if (answer.status == StoreStatus::Ok && answer.metadata) {
                if (sameUser) m.cachedMetadata = answer.metadata;
            } else if (answer.status == StoreStatus::NotFound) {
                engine::Log::Error("Save file not exsit!! Do automatically upload one time!");
                // Only a file that is not there is replaced; any other failure leaves the cloud copy alone.
                if (sameUser) m.Upload(nullptr);
            } else {
                engine::Log::Error("[CloudSave]" + answer.error);
            }
            m.OnMetadataUpdate.Invoke();
            if (callback) callback(answer.status == StoreStatus::Ok && sameUser && m.cachedMetadata ? &*m.cachedMetadata : nullptr);
        });
    });
}

// Shows the two largest units only. 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 1
// hour 2 minutes with the seconds dropped; 125 gives 2 minutes 5 seconds; 45 gives seconds alone.
// The unit texts are translated.
std::string CloudSaveAndAuthManager::TimeLeftText(std::int64_t seconds) {
    using platform::Localization;
    const std::int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60, secs = seconds % 60;
    if (hours > 0)
        return std::to_string(hours) + Localization::GetTranslation("CloudSave/TimeFormat_Hour") + " " +
               std::to_string(minutes) + Localization::GetTranslation("CloudSave/TimeFormat_Minute");
    if (minutes == 0) return std::to_string(secs) + Localization::GetTranslation("CloudSave/TimeFormat_Second");
    return std::to_string(minutes) + Localization::GetTranslation("CloudSave/TimeFormat_Minute") + " " +
           std::to_string(secs) + Localization::GetTranslation("CloudSave/TimeFormat_Second");
}

// Saves the current state to the cloud and reports through the callback, which may be null,
// followed by a view refresh. Early refusals go through OnMain too, so callers get every result by
// the same route.
void CloudSaveAndAuthManager::Upload(std::function<void(UploadResult, const std::string&)> callback) {
    auto finish = [callback](CloudSaveAndAuthManager& m, UploadResult result, const std::string& text) {
        if (callback) callback(result, text);
        m.OnRefreshView.Invoke();
    };
    const auto ref = storage_ref();
    if (!ref || !services_.storage) {
        OnMain([finish](CloudSaveAndAuthManager& m) { finish(m, UploadResult::Faild, ""); });
        return;
    }
    // The cool-down counts from the file's last update as the store reports it, not from a local
    // timer. Were it 300 seconds, an upload 100 seconds after the last would be refused with the
    // text for the remaining 200. Without cached metadata there is nothing to measure from and the
    // upload goes ahead.
    if (cachedMetadata) {
        const std::int64_t elapsed = NowUtcSeconds() - cachedMetadata->updated;
        if (elapsed < uploadCdTime) {
            const std::string text = TimeLeftText(uploadCdTime - elapsed);
            OnMain([finish, text](CloudSaveAndAuthManager& m) { finish(m, UploadResult::ColdDown, text); });
            return;
        }
    }
    const std::string uid = firebaseUser->uid;
    if (!FCM_Token.empty()) {
        const auto tokenBytes = ZelkorGames::GameSystem::Utility::StringToBytes(FCM_Token);
        // The messaging token goes into a file of its own beside the save. It is a side errand: a
        // failure is logged as a warning and does not change the result of the save upload.
        services_.storage->Upload(*storege_token_ref(), tokenBytes, {}, uid, LogProgress("Upload"), [](StoreAnswer a) {
            if (a.status != StoreStatus::Ok) engine::Log::Warning("[CloudSave]" + a.error);
        });
    }
    std::vector<std::uint8_t> bytes;
    try {
        // The snapshot is taken and compressed before the save request starts, so an error here
        // leaves the stored save as it was.
        bytes = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CloudSave]") + e.what());
        OnMain([finish](CloudSaveAndAuthManager& m) { finish(m, UploadResult::Faild, ""); });
        return;
    }
    // The existing custom entries are sent along with the new file because the last download stamp
    // is one of them; without it CheckCanDownload would allow a download straight away.
    auto custom = cachedMetadata ? cachedMetadata->customMetadata : std::map<std::string, std::string>{};
    const ToMain toMain{alive_, this};
    services_.storage->Upload(*ref, std::move(bytes), std::move(custom), uid, LogProgress("Upload"),
                              [toMain, finish, uid](StoreAnswer answer) {
                                  toMain([answer = std::move(answer), finish, uid](CloudSaveAndAuthManager& m) {
                                      if (answer.status != StoreStatus::Ok || !answer.metadata) {
                                          engine::Log::Error("[CloudSave]" + answer.error);
                                          finish(m, UploadResult::Faild, "");
                                          return;
                                      }
                                      // The fresh update time in this metadata starts the next
                                      // cool-down. A failed upload leaves the cache alone, so the
                                      // player can try again without a new wait.
                                      if (m.firebaseUser && m.firebaseUser->uid == uid) m.cachedMetadata = answer.metadata;
                                      engine::Log::Info("[CloudSave]Finished uploading...");
                                      finish(m, UploadResult::Success, "");
                                  });
                              });
}

// The stamp is stored as text. The number must fit 32 bits and take up the whole text: "1200" is
// read, while "1200x" or an empty entry counts as no stamp.
std::optional<std::int32_t> CloudSaveAndAuthManager::LastDownloadTime() {
    if (!cachedMetadata) return std::nullopt;
    auto it = cachedMetadata->customMetadata.find(LastDownloadTimeKey);
    if (it == cachedMetadata->customMetadata.end()) return std::nullopt;
    std::int32_t stamp = 0;
    const auto& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stamp);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return stamp;
}

// A missing or unreadable stamp allows the download, as for an account that has never downloaded.
// With an interval of 600 and a stamp of 1000, 1599 is refused and 1600 allowed. The subtraction
// is done in 64 bits so that it cannot overflow.
bool CloudSaveAndAuthManager::CheckCanDownload() const {
    if (forceCanDownload) return true;
    const auto last = LastDownloadTime();
    if (!last) return true;
    // Both stamps come from the global timer's clock.
    return static_cast<std::int64_t>(ZelkorGames::GlobalTimer::CurrentTimeStamp()) - *last >= eachDownloadMinInterval;
}

// Fetches the save and hands it to ApplyAndFinish. The callback gets false on each refusal or
// failure; true comes only after the state has been applied. The interval is checked before any
// request is made.
void CloudSaveAndAuthManager::Download(std::function<void(bool)> callback) {
    const auto ref = storage_ref();
    if (!ref || !services_.storage) {
        OnMain([callback](CloudSaveAndAuthManager& m) {
            if (callback) callback(false);
            m.OnRefreshView.Invoke();
            LeaveLoading();
        });
        return;
    }
    if (!CheckCanDownload()) {
        const std::string text = platform::Localization::GetTranslation("CloudSave/CloudSave_DownloadIntervalDes");
        engine::Log::Error("[CloudSave]" + text);
        OnMain([callback, text](CloudSaveAndAuthManager& m) {
            CZ_APIController::ShowToastMessage(text);
            if (callback) callback(false);
            m.OnRefreshView.Invoke();
        });
        return;
    }
    const ToMain toMain{alive_, this};
    services_.storage->Download(*ref, maxAllowedSize, firebaseUser->uid, LogProgress("Download"),
                                [toMain, callback](StoreAnswer answer) {
                                    // The lambda is mutable so that the bytes can be moved out of
                                    // the captured answer; otherwise std::move would act on a
                                    // const object and copy the whole save.
                                    toMain([answer = std::move(answer), callback](CloudSaveAndAuthManager& m) mutable {
                                        if (answer.status != StoreStatus::Ok) {
                                            engine::Log::Error("[CloudSave]" + answer.error);
                                            if (callback) callback(false);
                                            m.OnRefreshView.Invoke();
                                            return;
                                        }
                                        engine::Log::Info("[CloudSave]Download finished.");
                                        m.ApplyAndFinish(std::move(answer.bytes), callback);
                                    });
                                });
}

// Last stage of a download. The path is checked first, so if nobody is signed in any more the
// local state is left untouched. A save that cannot be read or applied ends with false and no
// stamp, so the failed attempt does not use up the download interval.
void CloudSaveAndAuthManager::ApplyAndFinish(std::vector<std::uint8_t> bytes, std::function<void(bool)> callback) {
    const auto ref = storage_ref();
    if (!ref || !DownloadComplete(bytes)) {
        if (callback) callback(false);
        OnRefreshView.Invoke();
        return;
    }
    // Success is told, the download stamped and the game restarted only now that the state is in place.
    const std::string uid = firebaseUser->uid;
    const std::string stamp = std::to_string(ZelkorGames::GlobalTimer::CurrentTimeStamp());
    const ToMain toMain{alive_, this};
    services_.storage->UpdateMetadata(*ref, {{LastDownloadTimeKey, stamp}}, uid, [toMain, callback, uid](StoreAnswer answer) {
        toMain([answer = std::move(answer), callback, uid](CloudSaveAndAuthManager& m) {
            if (answer.status == StoreStatus::Ok && answer.metadata && m.firebaseUser && m.firebaseUser->uid == uid)
                m.cachedMetadata = answer.metadata;
            else if (answer.status != StoreStatus::Ok)
                engine::Log::Warning("[CloudSave]" + answer.error);
            // Reached even when the stamp could not be written, which is only logged: the new
            // state is already in place, so the game still has to restart to load it. Listeners
            // are told before the restart.
            if (callback) callback(true);
            m.OnRefreshView.Invoke();
            // A restart action, if set, takes the place of loading the splash scene.
            if (m.reboot) m.reboot();
            else m.gameObject()->world().scenes().LoadSceneAsync("Splash");
        });
    });
}

// Works in two stages, so that unreadable bytes are turned away while the current state is still
// whole: the data is unpacked in full first, and only then applied and saved. False means that the
// caller must neither stamp the download nor restart.
bool CloudSaveAndAuthManager::DownloadComplete(const std::vector<std::uint8_t>& bytes) {
    PlayerPrefsProvider::SnapShotData data;
    try {
        data = PlayerPrefsProvider::DecompressSnapShot(bytes);
    } catch (const SnapShotError& e) {
        engine::Log::Error(std::string("[CloudSave] The downloaded save is not readable: ") + e.what());
        return false;
    }
    try {
        PlayerPrefsProvider::ApplySnapShot(data);
        // On disk before the restart, so a crash can't lose a download that is already stamped.
        PlayerPrefsProvider::Save();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CloudSave] The downloaded save could not be applied: ") + e.what());
        return false;
    }
    return true;
}
